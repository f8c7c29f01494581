#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread is held to the files' permission bits
// as an ordinary user is, also when the tests run as root: root's right to
// read, write and search any file is set aside (it stays permitted and comes
// back at the end). Other threads keep theirs. For a window test that needs
// a file the program cannot read or write: AsOrdinaryUser (OrdinaryUser.h)
// runs its body in a child process, where no window is.
class PermissionsApply
{
public:
    PermissionsApply()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_before) != 0)
            return;
        __user_cap_data_struct held[2] = {m_before[0], m_before[1]};
        held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_set = syscall(SYS_capset, &m_header, held) == 0;
    }
    ~PermissionsApply()
    {
        if (m_set)
            syscall(SYS_capset, &m_header, m_before);
    }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

    // Whether the permissions hold now (always for an ordinary user).
    bool IsSet() const { return m_set; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_before[2]{};
    bool m_set = false;
};
