// The digitiser dialog's reader with a pseudo-terminal as the tablet on
// COM1: how long a report takes from the tablet's write to the dialog's
// OnKey, and how much processor time the reader takes while the tablet is
// open and silent (its reads wait, they do not spin).
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/app.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchScene.h"
#include "design/exchange/DigitalDlg.h"
#include "garvel/foundation/Setting.h"
#include "output/Devices.h"
#include "tests/support/PtyTablet.h"

namespace {
class DigitalScene
{
public:
    DigitalScene()
    {
        if (!StartBenchApp(m_folder, "/tmp/vurovi-digital-bench-XXXXXX", "VuroviExchangeBench", wxNO))
            return;
        if (!m_tablet.Ready())
            return;
        InitDevices();
        GetDigital()->m_nPort = 1;
        GetDigital()->m_nResolution = 254;
        // Nothing answers here: the buffer size is 0 and no one is asked.
        CSetting::SetServerAddress(wxS("127.0.0.1"));
        m_dialog = new CDigitalDlg(nullptr);
        m_dialog->Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& event) {
                m_arrived = std::chrono::steady_clock::now();
                m_seen = true;
                event.Skip();
            },
            CDigitalDlg::ID_INPUT);
        m_dialog->Start();
        m_ok = m_dialog->IsTabletOpen();
    }

    ~DigitalScene()
    {
        if (m_dialog)
        {
            m_dialog->Stop();
            m_dialog->Destroy();
        }
        std::filesystem::remove_all(m_folder);
    }

    bool Ok() const { return m_ok; }

    // Seconds from the write of one report to its arrival at the dialog.
    // Each report is 1 cm from the one before, so that none is a repeat.
    double OneReport()
    {
        const std::string line = std::to_string(++m_reports % 2 ? 100 : 0) + ",0,1\r\n";
        m_seen = false;
        const auto sent = std::chrono::steady_clock::now();
        if (!m_tablet.Write(line))
            return -1;
        while (!m_seen && std::chrono::steady_clock::now() - sent < std::chrono::seconds(5))
            wxTheApp->Yield(true);
        if (!m_seen)
            return -1;
        return std::chrono::duration<double>(m_arrived - sent).count();
    }

private:
    std::string m_folder;
    PtyTablet m_tablet;
    CDigitalDlg* m_dialog = nullptr;
    bool m_ok = false;
    bool m_seen = false;
    long m_reports = 0;
    std::chrono::steady_clock::time_point m_arrived;
};

DigitalScene& Scene() { return TheBenchScene<DigitalScene>(); }

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace

static void BM_ReportLatency(benchmark::State& state)
{
    DigitalScene& scene = Scene();
    if (!scene.Ok())
    {
        state.SkipWithError("no display or no pseudo-terminal");
        return;
    }
    for (auto _ : state)
    {
        const double seconds = scene.OneReport();
        if (seconds < 0)
        {
            state.SkipWithError("the report did not arrive");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ReportLatency)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The process sleeps on the GUI thread; what it uses meanwhile is the
// reader's: processor milliseconds per second of an idle, open tablet.
static void BM_IdleReaderCpu(benchmark::State& state)
{
    DigitalScene& scene = Scene();
    if (!scene.Ok())
    {
        state.SkipWithError("no display or no pseudo-terminal");
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state)
    {
        const double before = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cpu += ProcessCpuSeconds() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cpu_ms_per_s"] = wall > 0 ? 1000 * cpu / wall : 0;
}
BENCHMARK(BM_IdleReaderCpu)->Iterations(5)->Unit(benchmark::kMillisecond);
