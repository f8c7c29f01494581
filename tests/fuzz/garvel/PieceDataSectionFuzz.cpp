// The piece-data section, as the garment document and the marker project
// carry it: what loads saves and loads again to the same bytes, and every
// piece read can be placed, cleared and laid out like a marker does.
#include <cstring>
#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/marker/PieceMarkMethod.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string Saved(const CPieceDataManage& set)
{
    CMemFile f;
    FUZZ_CHECK(set.Save(&f) && !f.Failed());
    return StreamBytes(f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in;
    FillStream(in, data, size);
    CPieceDataManage set;
    if (!set.Load(&in, "fuzz.zid"))
        return 0;
    FUZZ_CHECK(in.GetPos() <= in.GetLength());

    const std::string once = Saved(set);
    CMemFile again;
    FillStream(again, once);
    CPieceDataManage reread;
    FUZZ_CHECK(reread.Load(&again, "again.zid"));
    FUZZ_CHECK(again.GetPos() == again.GetLength());
    FUZZ_CHECK(reread.GetDataCount() == set.GetDataCount());
    FUZZ_CHECK(Saved(reread) == once);

    wxArrayString names;
    set.GetSizes(&names);
    set.GetNames(&names);
    float box[4];
    set.GetBoundBox(box[0], box[1], box[2], box[3]);

    // The bytes after the tag steer the placing.
    const uint8_t steer = size > 18 ? data[18] : 0;
    for (int i = 0; i < set.GetDataCount(); ++i)
    {
        CPieceData piece(*set.GetDataAt(i));
        PIECEMARKMETHOD method;
        method.flags = steer & 7;
        method.angle = float(steer) * 3;
        method.x = 100;
        method.y = 50;
        piece.SetShrink(0.02f, 0.01f);
        piece.DoMethod((steer & 8) != 0, method);
        piece.AddDelta(0.5f);
        piece.AddEdgeDelta(int(steer % 5), -0.25f, 1);
        piece.FitChar(true, true, true, true, true);
        piece.AlignString(true, (steer & 16) != 0, true, true, (steer & 32) != 0);
        piece.ZoomChar(1.5f);
        piece.Against();
        piece.Invert();
        piece.HorzMirror();
        piece.VertMirror();
        piece.DoShrink(false, true);
        piece.UpdateBox();
        piece.CalcuArea();
    }
    return 0;
}
