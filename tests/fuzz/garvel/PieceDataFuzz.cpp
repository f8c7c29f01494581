// The record of a marker-side piece, as the piece-data section of a garment
// document or a marker project carries it. What loads must save, and what it
// saves must load again to the same bytes; the piece read is then measured,
// hit, copied and converted like a marker does.
#include <cstring>
#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceData.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string Saved(const CPieceData& piece)
{
    CMemFile f;
    FUZZ_CHECK(piece.Save(&f) && !f.Failed());
    return std::string(f.GetData() ? f.GetData() : "", size_t(f.GetLength()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in;
    FillStream(in, data, size);
    CPieceData piece;
    if (!piece.Load(&in, "fuzz.zid"))
        return 0;
    FUZZ_CHECK(piece.GetFile() == "fuzz.zid");

    const std::string once = Saved(piece);
    CMemFile again;
    FillStream(again, reinterpret_cast<const uint8_t*>(once.data()), once.size());
    CPieceData reread;
    FUZZ_CHECK(reread.Load(&again, "again.zid"));
    FUZZ_CHECK(again.GetPos() == again.GetLength());
    FUZZ_CHECK(Saved(reread) == once);

    float minX, minY, maxX, maxY, x, y;
    piece.GetBoundBox(minX, minY, maxX, maxY);
    piece.UpdateBox();
    piece.GetBoundBox2(minX, minY, maxX, maxY);
    piece.GetBaryCenter(x, y);
    piece.GetCircleCenter(x, y);
    piece.PtInPiece(x, y);
    piece.CalcuArea();
    piece.CalcuPerimeter(true);
    piece.GetPiecePoly(false);
    CPieceData frame;
    frame.CopyFrame(piece);
    CPieceData copy(piece);
    copy.ConvertToCM(UNIT_MM);
    copy.ExtractPreview();
    return 0;
}
