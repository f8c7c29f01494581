// The print server's two channels in a process of their own, for the tests
// of their clients: a client blocks while it waits for a reply, and asks
// its dialogs, on the test's GUI thread, so the server cannot share it.
//
//     ChannelHost FOLDER COMMANDPORT FILEPORT
//
// FOLDER is the program folder (its Setting.ini holds the server's
// settings); the user's private temporary folder (XDG_RUNTIME_DIR) holds the
// receiving and queue folders. Port 0 lets the system choose. Once both
// channels listen, "<command port> <file port>" is written as a line to
// standard output. Lines read from standard input are orders, each answered
// with a line: "drop" closes every connection of both channels, which then
// listen again on their ports ("dropped"); "connections" gives the number of
// connections the command channel has accepted. The host ends when its
// input ends.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/init.h>
#include <wx/log.h>

#include "platform/ProgramFolder.h"
#include "server/DPServer.h"
#include "server/FileServer.h"
#include "tests/server/NetKit.h"

namespace {
// What has come on standard input since the last call; false once it has
// ended.
bool ReadInput(std::string& input)
{
    char bytes[256];
    for (;;)
    {
        const ssize_t n = read(0, bytes, sizeof bytes);
        if (n > 0)
            input.append(bytes, size_t(n));
        else
            return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: ChannelHost FOLDER COMMANDPORT FILEPORT\n");
        return 2;
    }
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    CProgramFolder::SetOverride(wxString::FromUTF8(argv[1]));

    CDPServer commands;
    CFileServer files;
    int accepted = 0;
    commands.SetConnectCallback([](wxSocketBase*, void* count) { ++*static_cast<int*>(count); }, &accepted);
    if (!commands.Start(std::atoi(argv[2])) || !files.Start(std::atoi(argv[3])))
        return 1;
    const int commandPort = commands.GetPort();
    const int filePort = files.GetPort();
    Say(std::to_string(commandPort) + " " + std::to_string(filePort));

    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    std::string input;
    bool open = true;
    while (open)
    {
        PumpUntil([&] {
            open = ReadInput(input);
            return !open || input.find('\n') != std::string::npos;
        }, 1000);
        for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
        {
            const std::string order = input.substr(0, end);
            if (order == "drop")
            {
                commands.Stop();
                files.Stop();
                if (!commands.Start(commandPort) || !files.Start(filePort))
                    return 1;
                Say("dropped");
            }
            else if (order == "connections")
                Say(std::to_string(accepted));
            else
                Say("?");
        }
    }
    return 0;
}
