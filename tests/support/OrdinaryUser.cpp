/*
 * Runs a body under an unprivileged user's permissions, directly unless root, else in a forked
 * child that returns its text through a pipe.
 */
#include "tests/support/OrdinaryUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

std::string AsOrdinaryUser(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0)
    {
        close(fds[0]);
        std::string result;
        // Groups are dropped before the user id, since after setuid the child could not change
        // them.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            result = "cannot become nobody";
        else
            result = body();
        const ssize_t written = write(fds[1], result.data(), result.size());
        _exit(written == ssize_t(result.size()) ? 0 : 1);
    }
    // The parent's write end is closed so that read sees end of file once the child has exited.
    close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (child failed)";
    return result;
}

