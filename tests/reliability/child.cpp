/*
 * Forks, runs the body in the child and carries its string back through a pipe; the parent reads
 * to the end, reaps the child, and lets the exit status decide whether that string or a
 * description of the abnormal end is returned.
 */
#include "reliability/child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace survexa::testing {

std::string inChild(const std::function<std::string()>& body, bool asUnprivilegedUser) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string answer;
        // The group goes first, since after setuid the right to change it is gone. Without root
        // the switch is skipped and the body runs as the current user.
        if (asUnprivilegedUser && ::geteuid() == 0 &&
            (::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0))
            answer = std::string("cannot become an unprivileged user: ") + std::strerror(errno);
        else answer = body();
        const char* p = answer.data();
        size_t left = answer.size();
        // A write may take only part of the answer.
        while (left > 0) {
            ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buf[4096];
    // Read before waiting: a child with an answer larger than the pipe holds would otherwise block
    // forever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally (status " + std::to_string(status) + ")" +
               (answer.empty() ? "" : ": " + answer);
    return answer;
}

}  // namespace survexa::testing
