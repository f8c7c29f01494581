/*
 * Builds once a spool file in a temporary folder and then times PlotterFileWithConfig playing it
 * back to a plotter whose port is /dev/null. SpoolJob writes a Devices.ini of one plotter under an
 * overridden program folder, calls InitDevices, makes 10,000 polylines of 100 points from a fixed
 * pseudo-random sequence, and writes a header and a copy of the plotter settings as raw bytes
 * ahead of the drawn lines. The same two command sets are passed both when writing the file and
 * when playing it. The wx library is initialised before the job is made, and the folder is removed
 * when the job is destroyed.
 */
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "output/PolylineIArray.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
// Built once at start-up and used both by the writer in SpoolJob and by the player in the
// benchmark.
const wxString Hpgl = CPlotter::MakeCommand(wxS("IN;"), wxS("PU;SP0;"), wxS("PU"), wxS("PD"), wxS("SP"));
const wxString Dmpl = CPlotter::MakeCommand(wxS(";:H A "), wxS("@"), wxS("U"), wxS("D"), wxS("SP"));

// A spool file of 1,000,000 points in polylines of 100 that wander over
// three rows of ten blocks, and a plotter on /dev/null to play it on; made
// once, in a folder of its own.
class SpoolJob
{
public:
    SpoolJob()
    {
        char pattern[] = "/tmp/plotter-bench-XXXXXX";
        // mkdtemp replaces the Xs in pattern in place, so on success pattern holds the new
        // folder's name.
        m_folder = mkdtemp(pattern) ? pattern : "/tmp";
        CProgramFolder::SetOverride(wxString::FromUTF8(m_folder));
        const wxString file = wxS("Devices.ini");
        // The device settings are written before InitDevices is called.
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Count"), wxS("1"));
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Name"), wxS("Bench"));
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Port"), wxS("/dev/null"));
        InitDevices();

        // A copy of the plotter's settings, changed here without touching the device's own.
        PLOTTERCONFIG config = *GetPlotter();
        config.m_nResolution = 1000;
        config.m_fWidth = 0.254f;        // 10,000 units
        config.m_fBlockLength = 0.254f;
        CPolylineIArray lines;
        unsigned seed = 12345;
        auto next = [&seed](int range) {
            // A linear congruential step on an unsigned value, which wraps modulo 2^32; the low 8
            // bits are dropped before taking the remainder, so each result lies in [0, range).
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % unsigned(range));
        };
        for (int p = 0; p < 10000; ++p)
        {
            CPolylineI line;
            int x = next(100000);
            int y = next(30000);
            for (int i = 0; i < 100; ++i)
            {
                // Each step moves by -1000 to 1000 and is clamped to the area, x in 0 to 99999 and
                // y in 0 to 29999.
                x = std::min(99999, std::max(0, x + next(2001) - 1000));
                y = std::min(29999, std::max(0, y + next(2001) - 1000));
                line.AddPoint(x, y);
            }
            // Pens alternate between 1 and 2 from one polyline to the next.
            line.SetPenNo(1 + p % 2);
            lines.AddPolyline(line);
        }
        int rows = 0, cols = 0;
        // With blocks of 10,000 units in both directions, the 100,000 by 30,000 area gives 10
        // columns and 3 rows, so m_blocks comes out as 30.
        m_blocks = lines.CalcuBlocks(config.GetBlockWidth(), config.GetBlockLength(), &rows, &cols, nullptr, nullptr);

        m_path = m_folder + "/job.cpf";
        PLOTFILE header;
        header.Init();
        header.SetName(wxString::FromUTF8(m_path));
        header.m_nFirstBlock = 0;
        // The header covers every block, 0 through m_blocks - 1.
        header.m_nLastBlock = m_blocks - 1;
        CPlotter plotter;
        plotter.Open(config, wxString::FromUTF8(m_path), Hpgl, Dmpl, false);
        // The header and then the settings go into the file as raw bytes before Begin, ahead of
        // any drawn line.
        plotter.SendData(&header, int(sizeof header));
        plotter.SendData(&config, int(sizeof config));
        plotter.Begin();
        lines.Draw(&plotter);
        plotter.End();
        plotter.Close();
    }
    ~SpoolJob()
    {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing from the
        // destructor.
        std::filesystem::remove_all(m_folder, ec);
    }

    const std::string& Path() const { return m_path; }
    int Blocks() const { return m_blocks; }

private:
    std::string m_folder;
    std::string m_path;
    int m_blocks = 0;
};
} // namespace

static void BM_PlaySpoolFile(benchmark::State& state)
{
    // Declared before the job so that wx is initialised first and, as statics are destroyed in
    // reverse order, shut down after the job is removed.
    static wxInitializer wx;
    static SpoolJob job;
    // Never set, so no play is cancelled.
    std::atomic<bool> cancel(false);
    bool ok = true;
    for (auto _ : state)
        ok = PlotterFileWithConfig(wxString::FromUTF8(job.Path()), &cancel, nullptr, nullptr, Hpgl, Dmpl) && ok;
    if (!ok)
        state.SkipWithError("the spool file did not play");
    state.counters["blocks"] = job.Blocks();
    // 10,000 polylines of 100 points each.
    state.counters["points"] = 1000000;
}
BENCHMARK(BM_PlaySpoolFile)->Unit(benchmark::kMillisecond);
