// Receiving a plot file through the file channel: a client on the loopback
// sends a 20 MB file as its packets; the time runs until the file is in the
// queue folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include <wx/init.h>
#include <wx/log.h>

#include "server/FileServer.h"
#include "tests/server/NetKit.h"

namespace {
// wxWidgets without a display, and a folder of the run as the user's
// temporary folder.
std::string Setup()
{
    static const std::string folder = [] {
        wxLog::EnableLogging(false);
        if (!wxAppConsole::GetInstance())
            wxInitialize();
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/server-bench-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            return std::string();
        setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(getenv("XDG_RUNTIME_DIR"), ec);
        });
        return pattern;
    }();
    return folder;
}

void ReceiveFile(benchmark::State& state)
{
    if (Setup().empty())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const size_t size = size_t(state.range(0)) << 20;
    const std::string wire = FileBytes("bench.cpf", PatternBytes(size, 1));
    CFileServer server;
    if (!server.Start(0))
    {
        state.SkipWithError("cannot listen");
        return;
    }
    const int port = server.GetPort();
    const std::string queued = (CFileServer::GetQueueFolder() + "/bench.cpf").utf8_string();
    struct stat st;
    for (auto _ : state)
    {
        std::thread sender([&] {
            TcpClient client;
            if (client.Connect(port))
                client.Send(wire);
        });
        const bool arrived = PumpUntil([&] { return stat(queued.c_str(), &st) == 0; }, 60000);
        sender.join();
        if (!arrived || size_t(st.st_size) != size)
        {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
        state.PauseTiming();
        unlink(queued.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
} // namespace

BENCHMARK(ReceiveFile)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
