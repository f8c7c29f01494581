// "&Apply" in the step parameter dialog on the last step of a parametric
// garment of 12 sizes with 300 and with 1,000 recorded segments: the save
// of the garment to its file, the payload written anew and the replay of
// the history for the shown size (then the undo snapshot and the same step
// shown again), as the button does them.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchScene.h"
#include "bench/support/StoreBenchFixture.h"
#include "design/app/DesignApp.h"
#include "design/param/ModifyParamDlg.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PtGenMethod.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
constexpr int Sizes = 12;

std::string Segment(float x1, float y1, float x2, float y2)
{
    CMemFile f;
    FreePoint(x1, y1).Save(&f);
    FreePoint(x2, y2).Save(&f);
    return std::string(f.GetData(), size_t(f.GetLength()));
}

// The application with a display, in a folder of its own.
class Program
{
public:
    Program()
    {
        m_ok = StartBenchApp(m_folder, "/tmp/vurovi-param-bench-XXXXXX", "VuroviParamBench");
    }
    ~Program() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    bool m_ok = false;
};

Program& TheProgram() { return TheBenchScene<Program>(); }

// The open garment: 12 sizes, the steps segments, every size generated;
// the dialog shows the last step.
class History
{
public:
    explicit History(int steps)
    {
        CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
        if (!g.New(wxString::FromUTF8(TheProgram().Folder() + "/param.zid")))
            return;
        CGrid* table = g.GetSizeGrid();
        table->Free();
        for (int i = 0; i < Sizes; ++i)
            table->AddColumn(wxString::Format(wxS("%d"), 150 + 5 * i), 60);
        table->AddColumn(wxS("..."), 60);
        table->SetPrimary(false, wxS("175"));
        CActionList* history = g.GetActionList();
        history->GenNewData();
        for (int i = 0; i < steps; ++i)
        {
            const std::string step = Segment(float(i % 50), float(i / 50), float(i % 50) + 0.5f, float(i / 50) + 3);
            if (!history->AddRecord(2, step.data(), int(step.size())))
                return;
        }
        history->RefreshAllData();
        m_dialog.reset(new CModifyParamDlg(nullptr, CModifyParamDlg::ID, wxS("CModifyParamDlg")));
        m_dialog->SetStep(history, steps - 1);
        m_ok = m_dialog->IsEditable();
    }
    ~History()
    {
        if (m_dialog)
            m_dialog.release()->Destroy();
    }

    bool Ok() const { return m_ok; }

    // The start's X typed anew, then "&Apply".
    void Apply(int round)
    {
        if (wxTextCtrl* x = FieldAfter(wxS("X")))
            x->SetValue(round % 2 ? wxS("1") : wxS("2"));
        wxCommandEvent click(wxEVT_BUTTON, CModifyParamDlg::ID_APPLY);
        click.SetEventObject(m_dialog->FindWindow(CModifyParamDlg::ID_APPLY));
        m_dialog->GetEventHandler()->ProcessEvent(click);
    }

private:
    // The first text field made after the label.
    wxTextCtrl* FieldAfter(const wxString& label) const
    {
        bool after = false;
        for (wxWindow* child : m_dialog->GetChildren())
        {
            if (wxTextCtrl* field = after ? dynamic_cast<wxTextCtrl*>(child) : nullptr)
                return field;
            after = after || child->GetLabel() == label;
        }
        return nullptr;
    }

    std::unique_ptr<CModifyParamDlg> m_dialog;
    bool m_ok = false;
};
} // namespace

static void BM_ApplyStep(benchmark::State& state)
{
    if (!BenchSceneReady<Program>(state, "the program could not start (no display?)"))
        return;
    const int steps = int(state.range(0));
    History history(steps);
    if (!history.Ok())
    {
        state.SkipWithError("the history could not be made");
        return;
    }
    int round = 0;
    for (auto _ : state)
        history.Apply(++round);
    state.counters["steps"] = steps;
    state.counters["sizes"] = Sizes;
    state.counters["file MB"] =
        double(std::filesystem::file_size(TheProgram().Folder() + "/param.zid")) / (1 << 20);
}
BENCHMARK(BM_ApplyStep)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
