// The jobs of the two simulated laser machines, read back: whatever reads
// is made into a job again that reads to as many lines.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/AuriLaser.h"
#include "output/Laser6535.h"
#include "output/LaserConfig.h"
#include "output/PolylineFArray.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"


namespace {
template <typename Laser> void Check(const uint8_t* data, size_t size)
{
    CPolylineFArray lines;
    LASERCONFIG config;
    if (!Laser::ReadJob(data, size, lines, &config))
    {
        FUZZ_CHECK(lines.GetCount() == 0);
        return;
    }
    std::string job;
    if (!Laser::MakeJob(lines, config, job))
        return;
    CPolylineFArray again;
    FUZZ_CHECK(Laser::ReadJob(job.data(), job.size(), again));
    FUZZ_CHECK(again.GetCount() == lines.GetCount());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check<CLaser6535>(data, size);
    Check<CAuriLaser>(data, size);
    return 0;
}
