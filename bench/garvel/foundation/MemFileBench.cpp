/*
 * Times writing records of an int32, two floats, a bool and a string into a CMemFile, and reading
 * them back, at 1,000 and 100,000 records. Both report throughput in bytes.
 */
#include <benchmark/benchmark.h>

#include "garvel/foundation/MemFile.h"

// A record shaped like the model's: ids, coordinates, flags and a name.
static void BM_MemFileWriteRecords(benchmark::State& state)
{
    const wxString name = wxString::FromUTF8("前片-A");
    for (auto _ : state)
    {
        CMemFile f;
        for (int i = 0; i < state.range(0); ++i)
        {
            f.Write(int32_t(i));
            f.Write(float(i) * 0.5f);
            f.Write(float(i) * 0.25f);
            f.Write(i % 2 == 0);
            f.Write(name);
        }
        benchmark::DoNotOptimize(f.GetData());
    }
    // Throughput here uses a fixed per-record figure, while the read benchmark uses the file's
    // real length.
    state.SetBytesProcessed(state.iterations() * state.range(0) * (4 + 4 + 4 + 1 + 4 + 7));
}
BENCHMARK(BM_MemFileWriteRecords)->Arg(1000)->Arg(100000);

static void BM_MemFileReadRecords(benchmark::State& state)
{
    CMemFile f;
    const wxString name = wxString::FromUTF8("前片-A");
    for (int i = 0; i < state.range(0); ++i)
    {
        f.Write(int32_t(i));
        f.Write(float(i) * 0.5f);
        f.Write(float(i) * 0.25f);
        f.Write(i % 2 == 0);
        f.Write(name);
    }
    for (auto _ : state)
    {
        // Rewinds each iteration. The chained Reads stop at the first one that fails, which ends
        // the pass at the end of the data.
        f.SeekToBegin();
        int32_t id;
        float x, y;
        bool b;
        wxString s;
        while (f.Read(id) && f.Read(x) && f.Read(y) && f.Read(b) && f.Read(s))
            benchmark::DoNotOptimize(s);
    }
    // Bytes counted from the buffer actually filled during setup.
    state.SetBytesProcessed(state.iterations() * int64_t(f.GetLength()));
}
BENCHMARK(BM_MemFileReadRecords)->Arg(1000)->Arg(100000);
