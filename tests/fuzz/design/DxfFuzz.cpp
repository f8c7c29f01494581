// A DXF file as the import reads it: whatever the bytes, loading and
// reading pieces and sizes never crash, and what is read keeps its limits.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <wx/arrstr.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/garment/Garment.h"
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
    CGarment garment;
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
    return 0;
}
