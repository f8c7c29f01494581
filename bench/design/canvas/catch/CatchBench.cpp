// One point capture (CCatchPoint::Catch) as a drawing tool makes it on every
// mouse move, in a size of 1,000, 5,000 and 20,000 objects: the plain catch,
// the catch strip's Length mode with a length typed, and the second point of
// a stroke with a reference object. The program runs as Vurovi starts, in a
// folder of its own with the catch cursors beside it, at zoom 1.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/BenchScene.h"
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/PtGenMethodArray.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
namespace fs = std::filesystem;

// Lines 4 long, 100 to a row, 3 apart each way and turned a little each, so
// that a click finds ends, middles, crossings and plain places.
constexpr float Spacing = 3;

class CatchScene
{
public:
    CatchScene()
    {
        auto prepare = [](const std::string& folder) {
            std::error_code ignored;
            // The cursors and pictures the build put beside this program.
            const fs::path programDir = fs::read_symlink("/proc/self/exe").parent_path();
            fs::copy(programDir / "Cursor", fs::path(folder) / "Cursor", fs::copy_options::recursive, ignored);
            fs::copy(programDir / "XPM", fs::path(folder) / "XPM", fs::copy_options::recursive, ignored);
        };
        const bool started = StartBenchProgram<CDesignApp>(m_folder, "/tmp/vurovi-catch-bench-XXXXXX",
                                                           "VuroviCatchBench", wxOK, prepare);
        m_app = static_cast<CDesignApp*>(wxApp::GetInstance());
        if (!started || !m_app->OnInit())
            return;
        wxWindow* frame = m_app->GetTopWindow();
        CDesignPanel* panel = frame ? dynamic_cast<CDesignPanel*>(frame->FindWindow(10050)) : nullptr;
        m_canvas = panel ? panel->GetCanvas() : nullptr;
        m_mode = frame ? dynamic_cast<wxChoice*>(frame->FindWindow(10045)) : nullptr;
        m_text = frame ? dynamic_cast<CAccComboBox*>(frame->FindWindow(10049)) : nullptr;
        m_ok = m_canvas && m_mode && m_text;
    }

    ~CatchScene() { fs::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    CDesignWnd* Canvas() const { return m_canvas; }
    int Reference() const { return m_reference; }

    // A new garment whose shown size holds that many objects.
    bool Fill(int objects)
    {
        if (!m_ok)
            return false;
        if (objects == m_objects)
            return true;
        CGarment& g = m_app->GetGarment();
        g.Destroy();
        if (!g.New(wxString::FromUTF8(m_folder + "/catch.zid")))
            return false;
        CDataManage* size = m_canvas->GetDM();
        if (!size)
            return false;
        const int perRow = 100;
        for (int i = 0; i < objects; ++i)
        {
            const float x = float(i % perRow) * Spacing;
            const float y = float(i / perRow) * Spacing;
            const float turn = float(i % 7) * 0.4f;
            size->AddLine(Point(size, x, y), Point(size, x + 4 * std::cos(turn), y + 4 * std::sin(turn)));
        }
        // The reference: a long line below the rest.
        m_reference = size->AddLine(Point(size, -5, -10), Point(size, perRow * Spacing, -8))->GetID();
        m_canvas->SetZoom(1);
        m_objects = objects;
        return true;
    }

    // The catch strip's mode and text.
    void Strip(int mode, const wxString& text)
    {
        wxCommandEvent pick(wxEVT_CHOICE, m_mode->GetId());
        pick.SetInt(mode);
        pick.SetEventObject(m_mode);
        m_mode->GetEventHandler()->ProcessEvent(pick);
        m_text->SetValue(text);
    }

    // Clicks spread over the middle of the drawing, as a pointer moves.
    std::vector<std::pair<float, float>> Clicks() const
    {
        std::vector<std::pair<float, float>> out;
        const float rows = float(m_objects / 100);
        for (int i = 0; i < 64; ++i)
            out.emplace_back(10 + float(i * 37 % 200) * 1.13f, rows * Spacing * float(i % 8) / 8 + 0.37f * float(i % 3));
        return out;
    }

private:
    static CPointF* Point(CDataManage* size, float x, float y)
    {
        CPointF* pt = size->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        return pt;
    }

    std::string m_folder;
    CDesignApp* m_app = nullptr;
    CDesignWnd* m_canvas = nullptr;
    wxChoice* m_mode = nullptr;
    CAccComboBox* m_text = nullptr;
    int m_objects = -1;
    int m_reference = -1;
    bool m_ok = false;
};

CatchScene& Scene() { return TheBenchScene<CatchScene>(); }

enum Variant
{
    Plain,
    LengthMode,
    WithReference
};

void RunCatch(benchmark::State& state, Variant variant)
{
    CatchScene& scene = Scene();
    if (!scene.Fill(int(state.range(0))))
    {
        state.SkipWithError("the program could not be started (no display?)");
        return;
    }
    scene.Strip(CCatchPoint::ModeLength, variant == LengthMode ? wxS("2") : wxString());
    CPtGenMethodArray stroke;
    stroke.Add(FreePoint(1.5f, -20));
    const auto clicks = scene.Clicks();
    size_t i = 0;
    CPtGenMethod out;
    int caught = 0;
    for (auto _ : state)
    {
        const auto& at = clicks[i++ % clicks.size()];
        if (variant == WithReference)
            caught += CCatchPoint::Catch(at.first, at.second, &out, scene.Canvas(), nullptr, &stroke, nullptr, -1,
                                         scene.Reference(), wxS("pencursor.cur"));
        else
            caught += CCatchPoint::Catch(at.first, at.second, &out, scene.Canvas(), nullptr, nullptr, nullptr, -1, -1,
                                         wxS("pencursor.cur"));
    }
    benchmark::DoNotOptimize(caught);
    state.counters["objects"] = double(state.range(0));
}
} // namespace

static void BM_Catch(benchmark::State& state)
{
    RunCatch(state, Plain);
}
static void BM_CatchLengthMode(benchmark::State& state)
{
    RunCatch(state, LengthMode);
}
static void BM_CatchWithReference(benchmark::State& state)
{
    RunCatch(state, WithReference);
}

BENCHMARK(BM_Catch)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatchLengthMode)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatchWithReference)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
