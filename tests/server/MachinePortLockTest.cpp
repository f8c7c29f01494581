// The fixed-port tests' turn at the server's ports: a busy port, or a lock
// kept past the wait, is told at once with who holds it. These use only
// ports the system chooses and a lock file of their own, so they disturb no
// run or suite beside them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/NetKit.h"
#include "tests/support/MachinePortLock.h"
#include "tests/support/TempDir.h"

namespace {
const std::string Me = "process " + std::to_string(getpid()) + " (";
} // namespace

TEST(MachinePortLock, ABusyPortIsToldWithWhoHoldsItAndABoundOneIsNoObstacle)
{
    HeldPort listening(true);
    // Bound with the address reusable, as the tests hold a port for a
    // server of another process: the server may still serve it.
    HeldPort bound;
    ASSERT_NE(listening.Port(), 0);
    ASSERT_NE(bound.Port(), 0);
    EXPECT_EQ(BusyPorts({bound.Port()}), "");

    const std::string busy = BusyPorts({bound.Port(), listening.Port()});
    const std::string told = "port " + std::to_string(listening.Port()) + " is busy: held by " + Me;
    EXPECT_EQ(busy.compare(0, told.size(), told), 0) << busy;
    // This program's command line, and one line for the one busy port.
    EXPECT_NE(busy.find("ServerTests"), std::string::npos) << busy;
    EXPECT_EQ(std::count(busy.begin(), busy.end(), '\n'), 1) << busy;
}

TEST(MachinePortLock, ALockKeptPastTheWaitIsToldWithItsHolderAndTakenOnceGivenBack)
{
    TempDir dir;
    const std::string path = dir.File("ports.lock");
    {
        MachinePortLock first(std::chrono::milliseconds(0), path);
        ASSERT_TRUE(first.Held()) << first.Failure();
        EXPECT_EQ(first.Failure(), "");
        MachinePortLock second(std::chrono::milliseconds(50), path);
        EXPECT_FALSE(second.Held());
        const std::string failure = second.Failure();
        EXPECT_NE(failure.find("the lock of the server's ports " + path + " was still held"), std::string::npos)
            << failure;
        EXPECT_NE(failure.find("by " + Me), std::string::npos) << failure;
    }
    // The holder goes while another waits: the waiting one takes its turn.
    auto first = std::make_unique<MachinePortLock>(std::chrono::milliseconds(0), path);
    ASSERT_TRUE(first->Held());
    std::thread giveBack([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        first.reset();
    });
    MachinePortLock waiting(std::chrono::seconds(60), path);
    giveBack.join();
    EXPECT_TRUE(waiting.Held()) << waiting.Failure();
}

TEST(MachinePortLock, ALockThatCannotBeOpenedIsToldWhy)
{
    TempDir dir;
    const MachinePortLock lock(std::chrono::milliseconds(0), dir.File("no such folder/ports.lock"));
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Failure().find("cannot open the lock of the server's ports"), std::string::npos) << lock.Failure();
    EXPECT_NE(lock.Failure().find("No such file or directory"), std::string::npos) << lock.Failure();
}
