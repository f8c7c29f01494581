// Layrun: lays the pieces of a marker automatically.
//
//   Layrun WORKFILE STATUSFILE
//
// Each path has every blank replaced by '#'. The work file names the marker
// file, the initial session and the actions; the status file is the record
// through which the marker program follows the run. SIGTERM (or SIGINT)
// ends the run within a second, the best session written so far left whole.
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "layrun/app/LayrunJob.h"

namespace {
std::atomic<bool> g_stop{false};

extern "C" void OnSignal(int)
{
    g_stop.store(true);
}

int Processors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
} // namespace

int main(int argc, char** argv)
{
    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: Layrun WORKFILE STATUSFILE (blanks in the paths written as '#')\n");
        return CLayrunJob::BadCommandLine;
    }
    struct sigaction action;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    CLayrunJob job;
    const int code = job.Run(CLayrunJob::CommandLinePath(argv[1]), CLayrunJob::CommandLinePath(argv[2]), g_stop,
                             Processors());
    std::fflush(stderr);
    // A worker that did not stop in time must not hold the exit up.
    std::_Exit(code);
}
