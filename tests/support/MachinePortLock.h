#pragma once

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>

// The ports the print server's channels serve and its clients ask.
constexpr int ServerCommandPort = 3516;
constexpr int ServerFilePort = 3517;

// Held by the tests that listen on the server's fixed ports, so that two
// test runs side by side on one machine take their turns there (CTest's
// resource lock only orders the tests of one run), whoever runs them: the
// file is opened for reading only, which is all a lock needs, so that one
// another user's run made is taken too. Waits while another holds it, but
// not for ever: a holder that keeps it past the wait is named in Failure()
// (a test that hangs with it would otherwise hold every later one until
// CTest ends it). Gives it back when it goes.
class MachinePortLock
{
public:
    static constexpr const char* DefaultPath = "/tmp/garmentcad-test-server-ports.lock";
    // Far longer than any fixed-port test holds the lock, far shorter than
    // CTest lets a test run.
    static constexpr std::chrono::seconds DefaultWait{120};

    explicit MachinePortLock(std::chrono::milliseconds wait = DefaultWait, const std::string& path = DefaultPath);
    ~MachinePortLock();
    MachinePortLock(const MachinePortLock&) = delete;
    MachinePortLock& operator=(const MachinePortLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Why the lock is not held (who holds it, or why the file would not
    // open); empty when it is.
    const std::string& Failure() const { return m_failure; }

private:
    int m_fd = -1;
    std::string m_failure;
};

// What stands in the way of a server on each of the ports (on any address,
// allowing the address to be reused, as the print server does): one line a
// port, saying which port and, when it can be seen, which process holds it;
// empty when they are all free.
std::string BusyPorts(std::initializer_list<int> ports);

// The test's turn at the server's ports: waits for the machine's lock, then
// makes sure no other program holds the ports. A fatal failure says which
// port is busy and who holds it, or who keeps the lock; call it through
// ASSERT_NO_FATAL_FAILURE from SetUp, so that the test stops there at once.
void TakeServerPorts(std::unique_ptr<MachinePortLock>& lock,
                     std::initializer_list<int> ports = {ServerCommandPort, ServerFilePort});
