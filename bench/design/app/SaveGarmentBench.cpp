// One save of a large garment document as the program makes it (the Save
// command and the auto-save: the piece data kept from the file on disk), and
// one opening of the same document as the Open command makes it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include "bench/support/BenchApp.h"
#include "bench/support/BenchScene.h"
#include "design/app/DesignApp.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr uintmax_t TargetBytes = 20u << 20;

// The application object with a display, in a folder of its own, holding a
// free-hand document of the sizes S, M and L whose file is about 20 MB.
class LargeDocument
{
public:
    LargeDocument()
    {
        // Nothing may wait for a person.
        m_ok = StartBenchApp(m_folder, "/tmp/vurovi-bench-XXXXXX", "VuroviBench");
        if (!m_ok)
            return;
        const wxString path = wxString::FromUTF8(m_folder + "/large.zid");
        {
            CGarment g;
            m_ok = g.New(path);
            g.UseActList(false);
            // Lines in every size, until the file is large enough.
            for (int round = 0; m_ok && std::filesystem::file_size(m_folder + "/large.zid") < TargetBytes; ++round)
            {
                for (const auto& entry : g.GetActionList()->GetSizeData())
                    AddLines(entry.second, round, 4000);
                m_ok = g.Save(false, false);
            }
        }
        m_ok = m_ok && App().OpenGarment(path, false);
        m_bytes = m_ok ? std::filesystem::file_size(m_folder + "/large.zid") : 0;
    }

    ~LargeDocument()
    {
        std::filesystem::remove_all(m_folder);
    }

    const std::string& Folder() const { return m_folder; }
    static CDesignApp& App() { return *static_cast<CDesignApp*>(wxApp::GetInstance()); }
    bool Ok() const { return m_ok; }
    uintmax_t Bytes() const { return m_bytes; }

private:
    static void AddLines(CDataManage* size, int round, int count)
    {
        CPointManage* points = size->GetPM();
        for (int i = 0; i < count; ++i)
        {
            CPointF* a = points->NewPoint();
            CPointF* b = points->NewPoint();
            a->x(float(i % 400));
            a->y(float(round * 10 + i / 400));
            b->x(a->x() + 0.5f);
            b->y(a->y() + 0.5f);
            size->AddLine(a, b);
        }
    }

    std::string m_folder;
    bool m_ok = false;
    uintmax_t m_bytes = 0;
};

// Both benches work on the one document: the application starts once.
LargeDocument& Document() { return TheBenchScene<LargeDocument>(); }
} // namespace

static void BM_SaveGarment(benchmark::State& state)
{
    LargeDocument& document = Document();
    if (!document.Ok())
    {
        state.SkipWithError("the document could not be made (no display?)");
        return;
    }
    bool ok = true;
    for (auto _ : state)
        ok = LargeDocument::App().SaveGarment(false) && ok;
    if (!ok)
        state.SkipWithError("a save was refused");
    state.counters["MB"] = double(document.Bytes()) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.Bytes()));
}
BENCHMARK(BM_SaveGarment)->Unit(benchmark::kMillisecond);

static void BM_OpenGarment(benchmark::State& state)
{
    LargeDocument& document = Document();
    if (!document.Ok())
    {
        state.SkipWithError("the document could not be made (no display?)");
        return;
    }
    const wxString path = wxString::FromUTF8(document.Folder() + "/large.zid");
    bool ok = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        LargeDocument::App().CloseGarment();
        state.ResumeTiming();
        ok = LargeDocument::App().OpenGarment(path, false) && ok;
    }
    if (!ok)
        state.SkipWithError("an opening was refused");
    state.counters["MB"] = double(document.Bytes()) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.Bytes()));
}
BENCHMARK(BM_OpenGarment)->Unit(benchmark::kMillisecond);
