// Opening and saving a marker project of 200 placed pieces: one task with
// a marker of 8 pieces (wavy outlines of 250 points), 25 instances of each,
// some turned or mirrored, written to a file of its own and read back.
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"

namespace {
constexpr int Pieces = 8;
constexpr int PerPiece = 25;

struct Project
{
    std::string folder;
    wxString path;
    bool ok = false;
    // The struct owns the eight pieces because the target pieces and every placed instance hold
    // their raw pointers. The constructor writes the project once into a fresh folder, and the
    // destructor deletes that folder.
    std::unique_ptr<CPieceData> pieces[Pieces];

    Project()
    {
        // mkdtemp replaces the X's in place, so the array then names the folder it created. If it
        // fails, folder stays empty, ok stays false and the destructor removes nothing.
        char pattern[] = "/tmp/garvel-project-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        folder = pattern;
        path = wxString::FromUTF8(folder + "/Marker.mkp");
        // This manager lives only inside the constructor, so after it returns only the saved file
        // carries the project.
        CMarkDataManage project;
        if (!project.New(path))
            return;
        CMarkData* task = project.GetMarkData();
        COneMark* mark = task->AddMark(wxS("Cloth"));
        mark->SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
        {
            auto d = std::make_unique<CPieceData>();
            d->SetFile("bench.dgn");
            d->SetSize("M");
            d->SetName(wxString::Format("P%d", k));
            // The radii step with k: k = 0 gives 14 by 6, and k = 4 gives 16 by 7.
            const float rx = 14 + 0.5f * float(k), ry = 6 + float(k % 3);
            // There are 25 edges of 11 points. The last point of edge e has the same t as the
            // first point of edge e + 1, for example (0 * 10 + 10) / 250 = (1 * 10 + 0) / 250, so
            // the edges join into one closed outline of 250 points.
            for (int e = 0; e < 25; ++e)
            {
                CPolylineFBase edge;
                for (int i = 0; i <= 10; ++i)
                {
                    const double t = 2 * 3.14159265358979 * (e * 10 + i) / 250;
                    const double r = 1 + 0.08 * std::sin(5 * t);
                    edge.AddPoint(float(rx * r * std::cos(t)), float(ry * r * std::sin(t)));
                }
                d->GetFrame()->Add(edge);
            }
            mark->AddTargetPiece(d.get(), false, PerPiece);
            for (int i = 0; i < PerPiece; ++i)
            {
                CURMARKPIECE h;
                h.file = d->GetFile();
                h.size = d->GetSize();
                h.name = d->GetName();
                h.piece = d.get();
                // Instance i of piece k goes in column i and row k. For k = 7 and i = 24 it lands
                // at (980, 140.75).
                h.method.x = 20.0f + 40 * float(i);
                h.method.y = 9.5f + 18.75f * float(k);
                // Instances 1, 4, 7 and so on get the turn flag and an angle of 180.
                h.method.flags = uint8_t(i % 3 == 1 ? PIECEMARKMETHOD::TurnFlag : 0);
                h.method.angle = i % 3 == 1 ? 180 : 0;
                hands.Add(h);
            }
            pieces[k] = std::move(d);
        }
        mark->AddMarkInfo(hands);
        // ok needs both a successful save and all 8 * 25 = 200 instances in the marker.
        ok = project.Save(path) && mark->GetMarkPieceCount() == Pieces * PerPiece;
    }
    ~Project()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

void BM_OpenProject200(benchmark::State& state)
{
    Project p;
    if (!p.ok)
    {
        state.SkipWithError("the project could not be written");
        return;
    }
    for (auto _ : state)
    {
        // A new manager is made each iteration, so the timed work includes building it as well as
        // reading the file.
        CMarkDataManage project;
        if (!project.Load(p.path))
        {
            state.SkipWithError("the project did not open");
            return;
        }
        benchmark::DoNotOptimize(project.GetMarkData());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(p.path.utf8_string()));
}
BENCHMARK(BM_OpenProject200)->Unit(benchmark::kMillisecond);

void BM_SaveProject200(benchmark::State& state)
{
    Project p;
    // The project is loaded once before timing. Each iteration then writes the same content back
    // over the same path.
    CMarkDataManage project;
    if (!p.ok || !project.Load(p.path))
    {
        state.SkipWithError("the project could not be written");
        return;
    }
    for (auto _ : state)
    {
        if (!project.Save(p.path))
        {
            state.SkipWithError("the project could not be saved");
            return;
        }
    }
}
BENCHMARK(BM_SaveProject200)->Unit(benchmark::kMillisecond);
} // namespace
