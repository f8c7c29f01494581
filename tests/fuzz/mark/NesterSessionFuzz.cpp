// Sessions as the marker program reads Layrun's results back (SessionError,
// LoadSession), and their efficiency (ReadEfficiency): whatever the bytes,
// nothing crashes; a readable session is whole or cut short, nothing else; a
// session with nothing to place leaves the marker as it was, and every
// placement made lies at finite numbers, turned no further than a session
// can write back.
#include <cmath>
#include <fstream>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/canvas/Nester.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// A w x h rectangle from the origin, its grain line along x.
void Rectangle(CPieceData& d, const char* name, float w, float h)
{
    d.SetFile(wxS("f.dgn"));
    d.SetSize(wxS("M"));
    d.SetName(wxString::FromUTF8(name));
    const float c[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int k = 0; k < 4; ++k)
    {
        CPolylineFBase edge;
        edge.AddPoint(c[k][0], c[k][1]);
        edge.AddPoint(c[(k + 1) % 4][0], c[(k + 1) % 4][1]);
        d.GetFrame()->Add(edge);
    }
    d.GetDir()->AddPoint(w * 0.2f, h / 2);
    d.GetDir()->AddPoint(w * 0.8f, h / 2);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File(wxS("fuzz.ses"));
    {
        std::ofstream out(path.utf8_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CMarkData task;
    COneMark mark(&task);
    mark.SetWidth(1.5f);
    CPieceData a, b;
    Rectangle(a, "A", 40, 30);
    Rectangle(b, "B", 20, 50);
    mark.AddTargetPiece(&a, false, 5);
    mark.AddTargetPiece(&b, true, 5);
    CURMARKPIECE hand;
    static_cast<ONEPIECE&>(hand) = a.GetPiece();
    hand.method.x = 25;
    hand.method.y = 16;
    CCurMarkPieces list;
    list.Add(hand);
    mark.AddMarkInfo(list);

    CNester nester;
    const int why = nester.SessionError(path);
    FUZZ_CHECK(why == 0 || why == CNester::SessionCutShort);
    if (!nester.LoadSession(&mark, path))
    {
        FUZZ_CHECK(mark.GetMarkInfoCount() == 1 && mark.GetMarkInfo(0)->methods.GetCount() == 1);
        FUZZ_CHECK(mark.GetMarkInfo(0)->methods[0].x == 25);
    }
    for (int r = 0; r < mark.GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *mark.GetMarkInfo(r);
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            const PIECEMARKMETHOD& m = info.methods[i];
            FUZZ_CHECK(std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.angle));
            // A turn a session writes back as it came (an int of
            // thousandths), give or take the half turn a flip adds.
            FUZZ_CHECK(std::fabs(m.angle) <= 2147483.75f + 360);
        }
    }
    mark.GetMarkLength();
    mark.GetUseRate();

    float efficiency = -7;
    FUZZ_CHECK(nester.ReadEfficiency(path, efficiency));
    FUZZ_CHECK(efficiency == -7 || std::isfinite(efficiency));
    return 0;
}
