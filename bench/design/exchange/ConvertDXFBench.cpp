// The DXF import's reading of a large pattern file: 200 blocks of a closed
// outline of 500 vertices, each with its vertex record (every tenth a
// corner with a rule, every fiftieth a notch), a grain line and the piece
// texts. Loading (the cleaned copy and DIME), ReadPieces and the whole
// import run into a garment (ImportToGarment, whose point, edge and object
// lookups are linear) are timed apart.
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "tests/design/exchange/DxfFixture.h"

namespace {
constexpr int Blocks = 200;
constexpr int Vertices = 500;

class LargeDxf
{
public:
    LargeDxf()
    {
        char pattern[] = "/tmp/dxf-bench-XXXXXX";
        m_folder = mkdtemp(pattern);
        DxfFixture f;
        for (int b = 0; b < Blocks; ++b)
        {
            f.BeginBlock("PIECE" + std::to_string(b));
            std::vector<DxfFixture::Vertex> outline;
            for (int v = 0; v < Vertices; ++v)
            {
                const double a = 2 * M_PI * v / Vertices;
                std::string record = v % 10 == 0 ? "0,1," : "0,0,";
                record += v % 50 == 0 ? "1" : "0";
                if (v % 10 == 0)
                    record += "," + std::to_string(v / 10 + 1);
                outline.push_back({20 * std::cos(a), 30 * std::sin(a), record});
            }
            f.Polyline("1", outline, true);
            f.Line("7", 0, -20, 0, 20);
            f.Text("Piece Name: PIECE" + std::to_string(b));
            f.Text("Size: M");
            f.Text("Quantity: 2");
            f.Text("Comment: bench");
            f.EndBlock();
        }
        m_path = m_folder + "/large.dxf";
        FILE* out = fopen(m_path.c_str(), "wb");
        const std::string dxf = f.Dxf();
        m_ok = out && fwrite(dxf.data(), 1, dxf.size(), out) == dxf.size();
        if (out)
            fclose(out);
        m_bytes = dxf.size();
    }
    ~LargeDxf() { std::filesystem::remove_all(m_folder); }

    bool Ok() const { return m_ok; }
    wxString Path() const { return wxString::FromUTF8(m_path); }
    size_t Bytes() const { return m_bytes; }

private:
    std::string m_folder, m_path;
    bool m_ok = false;
    size_t m_bytes = 0;
};

LargeDxf& File()
{
    static wxInitializer wx;
    static LargeDxf file;
    return file;
}

void BM_LoadFile(benchmark::State& state)
{
    if (!File().Ok())
        return state.SkipWithError("the file could not be written");
    for (auto _ : state)
    {
        CConvertDXF converter;
        if (!converter.LoadFile(File().Path()))
            return state.SkipWithError("the file did not load");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().Bytes()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_ReadPieces(benchmark::State& state)
{
    CConvertDXF converter;
    if (!File().Ok() || !converter.LoadFile(File().Path()))
        return state.SkipWithError("the file did not load");
    CGarment garment;
    for (auto _ : state)
    {
        CConvertDXF::CAPieceArray pieces;
        if (converter.ReadPieces(pieces, &garment) != Blocks || pieces[0]->outline.empty() ||
            pieces[0]->outline[0]->points.size() != Vertices + 1)
            return state.SkipWithError("the pieces were not read");
    }
    state.counters["vertices"] = Blocks * Vertices;
}
BENCHMARK(BM_ReadPieces)->Unit(benchmark::kMillisecond);

void BM_ImportToGarment(benchmark::State& state)
{
    CConvertDXF converter;
    if (!File().Ok() || !converter.LoadFile(File().Path()))
        return state.SkipWithError("the file did not load");
    for (auto _ : state)
    {
        // A new garment of the base size S, as the import command makes it.
        state.PauseTiming();
        auto garment = std::make_unique<CGarment>();
        CGrid* grid = garment->GetSizeGrid();
        grid->AddColumn(wxS("S"), 60);
        grid->AddColumn(wxS("..."), 60);
        grid->SetPrimary(false, wxS("S"));
        state.ResumeTiming();
        if (!converter.ImportToGarment(garment.get(), true, false, true, true))
            return state.SkipWithError("the import failed");
        CDataManage* store = garment->GetActionList()->GetDM(wxS("M"));
        if (!store || store->GetPieceCount() != Blocks)
            return state.SkipWithError("the pieces were not built");
        state.PauseTiming();
        garment.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = Blocks * Vertices;
}
BENCHMARK(BM_ImportToGarment)->Unit(benchmark::kMillisecond);
} // namespace
