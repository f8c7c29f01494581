// The file channel's packets, from several connections at once, as the
// server stores them. Whatever they hold, nothing is written outside the
// receiving and queue folders, the receiving folder is empty once the
// connections are gone, and only plain names reach the queue.
//
// The input is a run of steps. A step starts with one byte: the connection
// (its value modulo 3), and whether that connection ends (its value divided
// by 3, modulo 8, is 7). Otherwise the step goes on with a packet's first 60
// bytes as they travel (name, remaining, chunk length) and then as many data
// bytes as the chunk length asks, when that is 0 to 1024.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "server/FileServer.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t HeaderSize = 60;
constexpr int Connections = 3;

// The user's temporary folder is a folder of the run, removed at its end.
std::string Root()
{
    static const std::string root = [] {
        const char* tmp = getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/packet-fuzz-XXXXXX";
        if (!mkdtemp(&folder[0]))
            abort();
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        atexit([] {
            std::error_code ec;
            fs::remove_all(getenv("XDG_RUNTIME_DIR"), ec);
        });
        return folder + "/garmentcad";
    }();
    return root;
}

wxSocketBase* Connection(int index)
{
    return reinterpret_cast<wxSocketBase*>(uintptr_t(index + 1) * 16);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string root = Root();
    {
        CFileServer server;
        size_t at = 0;
        while (at < size)
        {
            const uint8_t step = data[at++];
            wxSocketBase* from = Connection(step % Connections);
            if ((step / Connections) % 8 == 7)
            {
                server.DropTransfer(from);
                continue;
            }
            unsigned char bytes[FILEPACKET::WireSize] = {};
            const size_t header = std::min(HeaderSize, size - at);
            std::memcpy(bytes, data + at, header);
            at += header;
            FILEPACKET packet;
            packet.FromBytes(bytes);
            if (packet.length > 0 && packet.length <= int32_t(FILEPACKET::DataSize))
            {
                const size_t chunk = std::min(size_t(packet.length), size - at);
                std::memcpy(bytes + HeaderSize, data + at, chunk);
                at += chunk;
                packet.FromBytes(bytes);
            }
            if (!server.StorePacket(from, packet))
                server.DropTransfer(from);
        }
        for (int i = 0; i < Connections; ++i)
            server.DropTransfer(Connection(i));
    }

    // Nothing beside the two folders, nothing left in the receiving one.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(root).parent_path(), ec))
        FUZZ_CHECK(entry.path().filename() == "garmentcad");
    for (const auto& entry : fs::directory_iterator(root, ec))
    {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK((name == "Temp" || name == "TmpPlotFiles") && entry.is_directory() && !entry.is_symlink());
    }
    FUZZ_CHECK(!fs::exists(root + "/Temp", ec) || fs::is_empty(root + "/Temp", ec));
    for (const auto& entry : fs::directory_iterator(root + "/TmpPlotFiles", ec))
    {
        FUZZ_CHECK(entry.is_regular_file() && FILEPACKET::IsPlainFileName(entry.path().filename().string()));
        fs::remove(entry.path(), ec);
    }
    return 0;
}
