// A DXF file as the import reads it: whatever the bytes, loading, reading
// pieces and sizes, and building the pieces into a garment never crash, and
// what is read and built keeps its limits; a garment that the import would
// keep (no value beyond what a garment file holds) is written and opens
// again.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <wx/arrstr.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
void Check(bool ok, const char* what)
{
    if (!ok)
    {
        fprintf(stderr, "%s\n", what);
        abort();
    }
}

// Writes its document without a preview or marker pieces (no display here).
class Document : public CGarment
{
public:
    using CGarment::WriteDocument;
};

// A garment the import keeps, one holding no value beyond what its file
// holds, is written and opens again.
void KeptOpensAgain(Document& garment)
{
    float beyond = 0;
    if (CConvertDXF::FindValueBeyond(&garment, beyond))
    {
        Check(!CMathOp::IsCoordinate(beyond), "a value within the limit named as beyond it");
        return;
    }
    CMemFile written;
    Check(garment.WriteDocument(written, false, false) && !written.Failed(), "the garment is not written");
    const wxString document = CProgramFolder::File(wxS("fuzz.zid"));
    {
        std::ofstream out(document.utf8_str(), std::ios::binary | std::ios::trunc);
        out.write(written.GetData(), std::streamsize(written.GetLength()));
    }
    CGarment again;
    Check(again.Load(document), "the garment kept does not open again");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File(wxS("fuzz.dxf"));
    {
        std::ofstream out(path.utf8_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CConvertDXF converter;
    if (!converter.LoadFile(path))
    {
        Check(!converter.IsLoaded(), "a failed load kept a model");
        return 0;
    }
    Document garment;
    CConvertDXF::CAPieceArray pieces;
    Check(converter.ReadPieces(pieces, &garment) == int(pieces.size()), "the count differs from the list");
    for (const auto& piece : pieces)
    {
        Check(piece->labels.size() <= size_t(CConvertDXF::MaxLabels), "too many labels");
        for (const auto& notch : piece->notches)
            Check(notch->points.size() == 1, "a notch of more than one point");
    }
    // The sizes as ReadSizes takes them when no companion file is named.
    wxString sample, table;
    converter.ReadSizeTexts(sample, table);
    wxArrayString sizes;
    converter.ReadBlockSizes(sizes);
    CConvertDXF::RebuildSizeTable(garment.GetSizeGrid(), sizes, sample);
    Check(sizes.empty() || garment.GetSizeGrid()->GetColumnCount() >= 1, "the sizes gave no column");

    // The import run on those sizes (the companion files aside, which may
    // ask the user): every piece built with the options of the input's
    // first byte, rule 1 and 2 graded, the notches of those rules graded in
    // every size, then laid out. Without sizes of its own the file is read
    // in S, the base, and M, so that a notch has another size to go to.
    CGrid* grid = garment.GetSizeGrid();
    if (grid->GetColumnCount() < 2)
    {
        grid->Free();
        grid->AddColumn(wxS("S"), 60);
        grid->AddColumn(wxS("M"), 60);
        grid->AddColumn(wxS("..."), 60);
        grid->SetPrimary(false, wxS("S"));
    }
    garment.UseActList(false);
    CActionList* history = garment.GetActionList();
    history->GenNewData();
    converter.ReadRuleTable("RULE: DELTA 1 1,1 2,2 3,3\nRULE: ABSOLUTE 2 0,0 -1,-1 5,5\n",
                            grid->GetColumnCount() - 1);
    const uint8_t options = size ? data[0] : 0;
    for (auto& piece : pieces)
        converter.BuildPiece(piece.get(), &garment, options & 1, options & 2, options & 4);
    // As built, before the sizes are made anew from the base size.
    KeptOpensAgain(garment);
    converter.GradeNotches(&garment);
    CConvertDXF::AutoSort(&garment);
    for (const auto& entry : history->GetSizeData())
    {
        CDataManage* store = entry.second;
        for (const auto& named : store->GetPieces())
            Check(!named.second->GetFrame().IsEmpty(), "a piece without outline");
        for (int i = 0; i < store->GetFlags().GetCount(); ++i)
        {
            const CFlagBase* flag = store->GetFlags().GetFlag(i);
            Check(!flag->IsCutter() || store->GetObject(flag->GetEdge()), "a notch on no object");
        }
    }
    KeptOpensAgain(garment);
    return 0;
}
