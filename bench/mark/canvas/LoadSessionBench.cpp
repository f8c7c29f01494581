// Loading a result of automatic marking: LoadSession of a session with 1000
// placed instances (10 pieces, 100 of each, some turned or mirrored), as
// CNester wrote it, into the marker it came from.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/NotchedPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceNum.h"
#include "mark/canvas/Nester.h"

namespace {
// 10 pieces of 100 instances each give the 1000 loaded instances.
constexpr int Pieces = 10;
constexpr int PerPiece = 100;

struct Session
{
    CMarkData task;
    COneMark mark{&task};
    std::unique_ptr<CPieceData> pieces[Pieces];
    std::string folder;
    wxString path;
    bool ok = false;

    // Builds the marker, then writes it as a session into a fresh folder; ok stays false when the
    // folder or the write fails.
    Session()
    {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/zuro-nester-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        folder = pattern;
        mark.SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
        {
            pieces[k] = std::make_unique<CPieceData>();
            NotchedPiece(*pieces[k], k, 12, 10);
            mark.AddTargetPiece(pieces[k].get(), false, PerPiece);
            for (int i = 0; i < PerPiece; ++i)
            {
                const int n = k * PerPiece + i;
                CURMARKPIECE h;
                static_cast<ONEPIECE&>(h) = pieces[k]->GetPiece();
                // Twelve instances a column, 14 apart in x and 12 in y: instance 25 sits at x 36,
                // y 19; n % 4 of 1 is turned 180, 2 is mirrored vertically, 0 and 3 are left as
                // they are.
                h.method.x = 8 + 14 * float(n / 12);
                h.method.y = 7 + 12 * float(n % 12);
                h.method.flags = uint8_t(n % 4 == 1 ? PIECEMARKMETHOD::TurnFlag
                                                    : (n % 4 == 2 ? PIECEMARKMETHOD::VertMirrorFlag : 0));
                h.method.angle = n % 4 == 1 ? 180 : 0;
                hands.Add(h);
            }
        }
        mark.AddMarkInfo(hands);
        mark.GetMarkLength();
        CNester nester;
        CPieceNumArray list;
        wxString where = wxString::FromUTF8(folder);
        wxString base = wxS("Garment");
        ok = nester.WriteMarkerFile(&mark, list, where, base);
        path = where + wxS("Garment.ses");
    }
    // The folder is removed only when mkdtemp made it.
    ~Session()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

void BM_LoadSession(benchmark::State& state)
{
    Session session;
    if (!session.ok)
    {
        state.SkipWithError("the session could not be written");
        return;
    }
    // One nester loads into the same marker on every iteration.
    CNester nester;
    for (auto _ : state)
    {
        if (!nester.LoadSession(&session.mark, session.path))
        {
            state.SkipWithError("the session did not load");
            return;
        }
    }
    // After all the loads the marker must still hold exactly 1000 instances, so repeated loads
    // have to replace the placement rather than add to it.
    if (session.mark.GetMarkPieceCount() != Pieces * PerPiece)
        state.SkipWithError("the session lost instances");
    state.counters["instances"] = double(Pieces * PerPiece);
    state.SetItemsProcessed(state.iterations() * Pieces * PerPiece);
}
BENCHMARK(BM_LoadSession)->Unit(benchmark::kMillisecond);
} // namespace
