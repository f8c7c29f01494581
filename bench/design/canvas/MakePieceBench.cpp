// The piece outline maker (CMakePiece::Make) on a box selection of k x k
// grids of unit segments touching at their ends (k = 2 to 5: 12 to 60
// objects), and on a closed ring of 16 segments with a spur of two
// segments at every corner (48 objects). A search over the budget stops
// with the best chain so far: the counter "cut" says whether it did,
// "outline" how many objects the outline found has.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "design/canvas/MakePiece.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"

namespace {
// A garment of one size whose store the case fills.
class Selection
{
public:
    Selection()
    {
        SetMessageBoxHandler([](const wxString&, const wxString&, long, wxWindow*) { return int(wxOK); });
        CGrid* table = m_garment.GetSizeGrid();
        table->AddColumn(wxS("M"), 60);
        table->AddColumn(wxS("..."), 60);
        table->SetPrimary(false, wxS("M"));
        m_garment.GetActionList()->GenNewData();
        m_store = m_garment.GetActionList()->GetDM();
    }
    ~Selection() { SetMessageBoxHandler(nullptr); }

    CPointF* Pt(float x, float y)
    {
        CPointF* p = m_store->GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }
    void Line(CPointF* a, CPointF* b) { m_ids.Add(m_store->AddLine(a, b)->GetID()); }

    void Run(benchmark::State& state)
    {
        CMakePiece maker(&m_garment);
        maker.AddObjects(m_ids);
        bool made = false;
        for (auto _ : state)
        {
            made = maker.Make(false);
            benchmark::DoNotOptimize(made);
        }
        state.counters["objects"] = double(m_ids.GetCount());
        state.counters["cut"] = maker.WasCutShort() ? 1 : 0;
        state.counters["outline"] = double(maker.GetOutline()->GetCount());
    }

private:
    CGarment m_garment;
    CDataManage* m_store = nullptr;
    wxArrayInt m_ids;
};
} // namespace

static void BM_MakePieceGrid(benchmark::State& state)
{
    const int k = int(state.range(0));
    Selection s;
    std::vector<std::vector<CPointF*>> nodes(size_t(k) + 1);
    for (int y = 0; y <= k; ++y)
        for (int x = 0; x <= k; ++x)
            nodes[size_t(y)].push_back(s.Pt(float(x), float(y)));
    for (int y = 0; y <= k; ++y)
        for (int x = 0; x < k; ++x)
            s.Line(nodes[size_t(y)][size_t(x)], nodes[size_t(y)][size_t(x) + 1]);
    for (int x = 0; x <= k; ++x)
        for (int y = 0; y < k; ++y)
            s.Line(nodes[size_t(y)][size_t(x)], nodes[size_t(y) + 1][size_t(x)]);
    s.Run(state);
}
BENCHMARK(BM_MakePieceGrid)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

static void BM_MakePieceRingWithSpurs(benchmark::State& state)
{
    constexpr int corners = 16;
    Selection s;
    std::vector<CPointF*> ring;
    for (int i = 0; i < corners; ++i)
    {
        const double a = 2 * M_PI * i / corners;
        ring.push_back(s.Pt(float(20 * std::cos(a)), float(20 * std::sin(a))));
    }
    for (int i = 0; i < corners; ++i)
    {
        s.Line(ring[size_t(i)], ring[size_t(i + 1) % corners]);
        // A spur of two segments pointing outwards.
        const double a = 2 * M_PI * i / corners;
        CPointF* mid = s.Pt(float(23 * std::cos(a)), float(23 * std::sin(a)));
        s.Line(ring[size_t(i)], mid);
        s.Line(mid, s.Pt(float(26 * std::cos(a + 0.05)), float(26 * std::sin(a + 0.05))));
    }
    s.Run(state);
}
BENCHMARK(BM_MakePieceRingWithSpurs)->Unit(benchmark::kMillisecond);
