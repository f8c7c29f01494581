// A plot file as "Import Plt" takes it: six option bytes, then the plot.
//   0: the DPI field, "1016" when bit 0 is set, else "1000";
//   1: the closing gap (cm); 2: the minimum area (square cm);
//   3: bit 0 removes the border, bit 1 keeps nested outlines as pieces;
//   4: bit 2 imports the lines of the pieces alone (Structure);
//   5: bit 3 takes the plot as one bundle of plain lines, as the dialog
//      does in Structure mode.
// Whatever the bytes, the extraction ends, and a plot the import accepts
// becomes a document that is written and opens again.
#include <fstream>
#include <string>

#include "design/app/PlotImport.h"
#include "design/exchange/HpglExtraction.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "output/PolylineIArray.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Writes a document without drawing its preview (no display here).
class Document : public CGarment
{
public:
    using CGarment::WriteDocument;
};

void Put(const wxString& path, const char* bytes, size_t size)
{
    std::ofstream(std::string(path.utf8_str()), std::ios::binary | std::ios::trunc)
        .write(bytes, std::streamsize(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6 || size > (1 << 20))
        return 0;
    const HPGLOPTIONS options =
        HPGLOPTIONS::FromTexts((data[0] & 1) ? wxS("1016") : wxS("1000"), wxString::Format(wxS("%d"), data[1]),
                               wxString::Format(wxS("%d"), data[2]), (data[3] & 1) != 0, (data[3] & 2) != 0);
    const bool structure = (data[4] & 4) != 0;
    const bool bundle = (data[5] & 8) != 0;

    // Read as the dialog reads it.
    const wxString plotPath = CProgramFolder::File(wxS("fuzz.plt"));
    Put(plotPath, reinterpret_cast<const char*>(data + 6), size - 6);
    CPolylineIArray plot;
    if (plot.LoadFromHPGL(plotPath))
        plot.AlignZero();
    else
        plot.Destroy();
    CHpglExtraction::SplitReturns(plot);

    CPieceDataManage pieces;
    if (bundle)
    {
        CPieceData lines;
        CHpglExtraction::MakeBundle(plot, options.dpi, lines);
        pieces.AddPieceData(lines);
    }
    else
    {
        // The phases of Run, the outlines looked at as found.
        CHpglExtraction extraction(plot, options, plotPath, nullptr);
        extraction.FindOutlines();
        // An outline closes within the gap: its ends, or for a single
        // polyline that overshoots its start, the start and the point
        // before the end (the distances are taken in float, whose rounding
        // of large coordinates is allowed for).
        const double within = double(options.gap) + 1 + 1024;
        const auto near = [within](const CPolygon& o, int i, int k) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            o.GetPoint(i, x0, y0);
            o.GetPoint(k, x1, y1);
            const double dx = double(x1) - x0, dy = double(y1) - y0;
            return dx * dx + dy * dy <= within * within;
        };
        for (const CPolygon& o : extraction.GetOutlines())
        {
            const int n = o.GetCount();
            FUZZ_CHECK(n > 0);
            FUZZ_CHECK(near(o, 0, n - 1) || (o.GetOutlineIndices().size() == 1 && n > 2 && near(o, 0, n - 2)));
        }
        extraction.DropSmallOutlines();
        extraction.RemoveBorder();
        extraction.GiveInnerLines();
        extraction.MergeNested();
        extraction.MakePieces(pieces);
    }
    const bool asLines = bundle || structure;
    for (CPieceData* piece = pieces.GetFirstData(); piece; piece = pieces.GetNextData())
        if (!CPlotImport::Holds(*piece, asLines))
            return 0;

    // The document as the import makes it: one size "S", free-hand.
    const wxString path = CProgramFolder::File(wxS("fuzz.zid"));
    Document doc;
    FUZZ_CHECK(doc.New(path));
    CGrid* grid = doc.GetSizeGrid();
    grid->SetPrimary(false, wxS("S"));
    grid->RemoveColumn(wxS("M"));
    grid->RemoveColumn(wxS("L"));
    grid->SetUnit(UNIT_CM);
    doc.UseActList(false);
    CActionList* history = doc.GetActionList();
    history->GenNewData();
    CPlotImport import(history->GetDM());
    for (CPieceData* piece = pieces.GetFirstData(); piece; piece = pieces.GetNextData())
        import.AddPieceData(*piece, asLines);

    CMemFile out;
    FUZZ_CHECK(doc.WriteDocument(out, !asLines, false) && !out.Failed());
    const std::string bytes = StreamBytes(out);
    Put(path, bytes.data(), bytes.size());
    Document again;
    FUZZ_CHECK(again.Load(path));
    return 0;
}
