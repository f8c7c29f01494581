// Stand-ins for the other program in the tests of the hand-over between
// Vurovi and Zuro: windows of it that record the paths they get, and a
// script in the program folder in place of the program itself.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/HandOver.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempDir.h"

class HandOverPeers
{
public:
    // A window of that title recording the paths it gets.
    void Add(const wxString& title)
    {
        m_peers.push_back(std::make_unique<CHandOver>());
        const size_t index = m_peers.size() - 1;
        ASSERT_TRUE(m_peers.back()->Register(
            title,
            [this, index](const wxString& path) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_received.push_back({index, path});
            },
            CHandOver::OnListenerThread));
    }
    // The index-th of the windows still there goes.
    void Remove(size_t index) { m_peers.erase(m_peers.begin() + long(index)); }
    void Clear() { m_peers.clear(); }

    // Which window (numbered in the order of adding) got which path.
    std::vector<std::pair<size_t, wxString>> Received()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_received;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_received.clear();
    }

private:
    std::vector<std::unique_ptr<CHandOver>> m_peers;
    std::mutex m_lock;
    std::vector<std::pair<size_t, wxString>> m_received;
};

// Hands the path to the window at the address from another thread, as the
// other program does, running the event loop meanwhile; the answer.
inline int SendFromAnotherThread(const wxString& address, const wxString& path)
{
    std::atomic<int> result{-2};
    std::thread sender([&] { result = CHandOver::Send(address, path); });
    RunEventLoop(20, [&] { return result != -2; });
    sender.join();
    return result;
}

// A program of that name in the folder that writes its arguments (count,
// then each on a line) to "args.txt".
class FakeProgram
{
public:
    FakeProgram(const TempDir& dir, const std::string& name) : m_dir(dir)
    {
        dir.Write(name, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + dir.File("args.tmp") + "'\nmv '" +
                            dir.File("args.tmp") + "' '" + dir.File("args.txt") + "'\n");
        chmod(dir.File(name).c_str(), 0700);
    }

    // What it was started with, waiting (with the event loop run) until it
    // has said; empty when it was not started.
    std::string StartedWith()
    {
        RunEventLoop(10, [&] { return std::filesystem::exists(m_dir.File("args.txt")); });
        const std::string args = m_dir.Read("args.txt");
        std::filesystem::remove(m_dir.File("args.txt"));
        return args;
    }
    bool Started() const { return std::filesystem::exists(m_dir.File("args.txt")); }

private:
    const TempDir& m_dir;
};
