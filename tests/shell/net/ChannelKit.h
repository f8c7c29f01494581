#pragma once

// For the tests of the clients of the print server's channels: what they
// talk to (the server's real channels in a process of their own,
// ChannelHost; a server of the test's own for what the real one never does,
// FakeServer; ports where nothing answers) and the user who answers the
// command channel's connect dialogs.

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnreachableServer.h"

extern char** environ;

// A port of 127.0.0.1 where connections are never made: its queue of
// connections waiting to be accepted is full, so new ones go unanswered.
class SilentPort
{
public:
    SilentPort() : m_fd(peers::BoundSocket("127.0.0.1", 0))
    {
        listen(m_fd, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(uint16_t(Port()));
        inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
        // The queue takes one connection more than its length.
        for (int& waiting : m_waiting)
        {
            waiting = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            connect(waiting, reinterpret_cast<sockaddr*>(&at), sizeof at);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~SilentPort()
    {
        for (int waiting : m_waiting)
            close(waiting);
        close(m_fd);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int Port() const { return peers::PortOf(m_fd); }

private:
    int m_fd;
    int m_waiting[2];
};

// A server of the test's own on 127.0.0.1, in a thread of its own, taking
// connections one after another. It records what arrives (each arrival of
// bytes is one request) and answers each request with the next of its
// replies, sent as they stand, until they run out. A server that does not
// read takes its connections and never reads from them, with a receive
// buffer as small as the system allows.
class FakeServer
{
public:
    explicit FakeServer(std::vector<std::string> replies = {}, bool reads = true)
        : m_replies(std::move(replies)), m_reads(reads),
          m_listen(peers::BoundSocket("127.0.0.1", 0, reads ? 0 : 1024))
    {
        listen(m_listen, 8);
        if (pipe2(m_wake, O_CLOEXEC) == 0)
            m_thread = std::thread([this] { Serve(); });
    }

    ~FakeServer()
    {
        if (m_thread.joinable())
        {
            const char stop = 0;
            (void)!write(m_wake[1], &stop, 1);
            m_thread.join();
        }
        for (int fd : m_connections)
            close(fd);
        close(m_wake[0]);
        close(m_wake[1]);
        close(m_listen);
    }

    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int Port() const { return peers::PortOf(m_listen); }

    // Every byte that has arrived, over all connections, in order.
    std::string Received() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::string all;
        for (const std::string& r : m_requests)
            all += r;
        return all;
    }
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    int Connections() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_accepted;
    }
    // Waits until that many connections have been closed by the client;
    // false when they have not after 20 seconds.
    bool WaitClosed(int count) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until)
        {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_closed >= count)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    void Serve()
    {
        for (;;)
        {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            if (m_reads)
                for (int fd : m_connections)
                    fds.push_back({fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return;
            if (fds[0].revents)
                return;
            if (fds[1].revents & POLLIN)
            {
                const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_connections.push_back(fd);
                    ++m_accepted;
                }
            }
            for (size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents)
                    Take(fds[i].fd);
        }
    }

    // Reads what arrived on the connection and answers it.
    void Take(int fd)
    {
        char bytes[65536];
        const ssize_t n = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        if (n <= 0)
        {
            close(fd);
            m_connections.erase(std::find(m_connections.begin(), m_connections.end(), fd));
            ++m_closed;
            return;
        }
        m_requests.emplace_back(bytes, size_t(n));
        if (m_next < m_replies.size())
        {
            const std::string& reply = m_replies[m_next++];
            (void)!send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
    }

    const std::vector<std::string> m_replies;
    const bool m_reads;
    const int m_listen;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<int> m_connections;
    std::vector<std::string> m_requests;
    size_t m_next = 0;
    int m_accepted = 0;
    int m_closed = 0;
};

// The print server's two channels, as the server program runs them, in a
// process of their own (tests/shell/host/ChannelHost.cpp): folder is its
// program folder, runtime its private temporary folder. Ports 0 let the
// system choose.
class ChannelHost
{
public:
    ChannelHost(const std::string& folder, const std::string& runtime, int commandPort = 0, int filePort = 0)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0)
            return;
        if (pipe2(out, O_CLOEXEC) != 0)
        {
            close(in[0]);
            close(in[1]);
            return;
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0)
                env.push_back(*e);
        env.push_back("XDG_RUNTIME_DIR=" + runtime);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::vector<std::string> args{CHANNEL_HOST, folder, std::to_string(commandPort), std::to_string(filePort)};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pid, CHANNEL_HOST, &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        const std::string ports = ReadLine();
        if (std::sscanf(ports.c_str(), "%d %d", &m_commandPort, &m_filePort) != 2)
            m_commandPort = m_filePort = 0;
    }

    // Its input ends, and with it the host.
    ~ChannelHost()
    {
        close(m_in);
        if (m_pid > 0)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (waitpid(m_pid, nullptr, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() > until)
                {
                    kill(m_pid, SIGKILL);
                    waitpid(m_pid, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        close(m_out);
    }

    ChannelHost(const ChannelHost&) = delete;
    ChannelHost& operator=(const ChannelHost&) = delete;

    // Both channels listen.
    bool Ok() const { return m_commandPort > 0 && m_filePort > 0; }
    int CommandPort() const { return m_commandPort; }
    int FilePort() const { return m_filePort; }

    // Gives the host an order and returns its answer: "drop" closes every
    // connection ("dropped"), "connections" counts those the command channel
    // has accepted.
    std::string Order(const std::string& order)
    {
        const std::string line = order + "\n";
        if (write(m_in, line.data(), line.size()) != ssize_t(line.size()))
            return std::string();
        return ReadLine();
    }

private:
    // A line of the host's output, without its end; empty when none comes
    // within 20 seconds.
    std::string ReadLine()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;)
        {
            const size_t end = m_output.find('\n');
            if (end != std::string::npos)
            {
                const std::string line = m_output.substr(0, end);
                m_output.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{m_out, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
                return std::string();
            char bytes[256];
            const ssize_t n = read(m_out, bytes, sizeof bytes);
            if (n <= 0)
                return std::string();
            m_output.append(bytes, size_t(n));
        }
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_output;
    int m_commandPort = 0;
    int m_filePort = 0;
};

// A test of a channel client: the test's folder is the program folder of
// the client (its Setting.ini holds [Server] Address) and holds the folders
// of a host of the channels ("server", its program folder, and "runtime",
// its private temporary folder with the queue in "garmentcad/TmpPlotFiles").
class ServerClientTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        mkdir(dir.File("server").c_str(), 0700);
        mkdir(dir.File("runtime").c_str(), 0700);
    }

    void SetAddress(const std::string& address) const
    {
        dir.Write("Setting.ini", "[Server]\nAddress=" + address + "\n");
    }

    ChannelHost* StartHost(int commandPort = 0, int filePort = 0)
    {
        m_host.reset(new ChannelHost(dir.File("server"), dir.File("runtime"), commandPort, filePort));
        return m_host->Ok() ? m_host.get() : nullptr;
    }

    std::unique_ptr<ChannelHost> m_host;
};

// What the address prompt showed.
struct AddressPrompt
{
    wxString title;
    // The texts of its labels, each ending in a line break.
    wxString labels;
    wxString offered;
};

inline wxString LabelsOf(wxWindow* window)
{
    wxString all;
    for (wxWindow* child : window->GetChildren())
    {
        if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
            all += label->GetLabel() + "\n";
        all += LabelsOf(child);
    }
    return all;
}

// Answers the address prompt with the address, or cancels it for none,
// noting what it showed.
inline std::function<void(wxDialog*)> AnswerPrompt(AddressPrompt& seen, const wxString& address)
{
    return [&seen, address](wxDialog* dialog) {
        wxTextEntryDialog* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
        ASSERT_NE(prompt, nullptr);
        seen = {prompt->GetTitle(), LabelsOf(prompt), prompt->GetValue()};
        prompt->SetValue(address);
        PressButton(prompt, address.empty() ? wxID_CANCEL : wxID_OK);
    };
}
