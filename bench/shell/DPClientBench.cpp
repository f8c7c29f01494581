// One question to the print server over the command channel: the round trip
// of a getter (request written, reply read and decoded) against the
// server's real channel on the loopback. The channel runs in a child
// process, as the server program would, so that the client blocks as it
// does in the programs.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/init.h>
#include <wx/log.h>

#include "platform/ProgramFolder.h"
#include "server/DPServer.h"
#include "shell/net/DPClient.h"
#include "tests/server/NetKit.h"

namespace {
// The command channel in a child process on a port the system chose, with
// a folder of the run as the program folder of both ends (the client's
// address 127.0.0.1); the child ends when this process does. The port, 0
// when it could not be had.
int StartChannel()
{
    static const int port = [] {
        const char* tmp = getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/client-bench-XXXXXX";
        int link[2];
        if (!mkdtemp(&folder[0]) || pipe(link) != 0)
            return 0;
        const pid_t child = fork();
        if (child == 0)
        {
            // The channel: the port goes up the pipe, and the end of the
            // pipe (this process's parent gone) ends the child.
            close(link[0]);
            wxLog::EnableLogging(false);
            wxInitialize();
            CProgramFolder::SetOverride(wxString::FromUTF8(folder));
            CDPServer server;
            const int listening = server.Start(0) ? server.GetPort() : 0;
            if (write(link[1], &listening, sizeof listening) != sizeof listening || !listening)
                _exit(1);
            PumpUntil([&] {
                pollfd p{link[1], 0, 0};
                return poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP));
            }, 24 * 3600 * 1000);
            _exit(0);
        }
        close(link[1]);
        int listening = 0;
        if (child < 0 || read(link[0], &listening, sizeof listening) != sizeof listening)
            listening = 0;
        std::ofstream(folder + "/Setting.ini") << "[Server]\nAddress=127.0.0.1\n";
        CProgramFolder::SetOverride(wxString::FromUTF8(folder));
        static std::string removed = folder;
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return listening;
    }();
    return port;
}

void GetterRoundTrip(benchmark::State& state)
{
    const int port = StartChannel();
    CDPClient client;
    if (!port || !client.Connect(port))
    {
        state.SkipWithError("no command channel");
        return;
    }
    for (auto _ : state)
    {
        const wxString text = client.GetHPGLBegin();
        if (text != "IN;")
        {
            state.SkipWithError("the server gave no answer");
            break;
        }
    }
}
} // namespace

BENCHMARK(GetterRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
