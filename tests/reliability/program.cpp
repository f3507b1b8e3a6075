/*
 * Runs the program as a child process with a chosen input, environment, folder and user, and
 * collects its output and how it ended; it also provides a disk with no room left. One poll loop
 * feeds standard input and drains both output pipes, so a child blocked on a full output pipe
 * cannot stall the feeding. The loop ends when both outputs are closed, and only then is the child
 * waited for. A deadline kills a child that runs too long.
 */
#include "reliability/program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/harness.h"

namespace survexa::testing {

long ProgramResult::lines() const { return static_cast<long>(std::count(err.begin(), err.end(), '\n')); }

ProgramResult runSurvexa(const ProgramRun& run) {
    ProgramResult result;
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return result;
    const std::string binary = survexaBinary();
    pid_t pid = ::fork();
    if (pid < 0) return result;
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The child must drop its copy of in[1] as well, or its standard input would never reach
        // the end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        for (const auto& [name, value] : run.env) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        // Exit code 126 means the setup failed, 127 below that the program could not be started.
        if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0) ::_exit(126);
        // Groups and gid go before the uid: once setuid has given up root, the other two calls
        // would be refused. When the tests do not run as root, the uid is ignored.
        if (run.uid >= 0 && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(run.uid)) != 0 ||
             ::setuid(static_cast<uid_t>(run.uid)) != 0))
            ::_exit(126);
        // The pointers refer into program and args, so neither may change before execv.
        std::vector<char*> argv;
        std::string program = binary;
        argv.push_back(program.data());
        std::vector<std::string> args = run.args;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Writing to a child that has closed its input then fails with EPIPE instead of ending the
    // test process.
    auto* oldPipe = ::signal(SIGPIPE, SIG_IGN);
    int inFd = in[1];
    std::string feed = run.inputForEver.empty() ? run.input : run.inputForEver;
    size_t fed = 0;
    if (feed.empty()) {
        ::close(inFd);
        inFd = -1;
    } else {
        ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    bool signalled = run.signalAfter.empty();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.seconds);
    // Counts the output pipes not yet at their end; standard input does not keep the loop going.
    int open = 2;
    while (open > 0) {
        // poll skips negative descriptors, so a closed output can stay in the array. The 100 ms
        // limit lets the deadline be checked while the child is silent.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        ::poll(fds, inFd >= 0 ? 3 : 2, 100);
        char buf[65536];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
            }
        }
        // An error or hang-up also leads to the write, whose failure closes the pipe. EAGAIN only
        // means that the pipe is full for now.
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = ::write(inFd, feed.data() + fed, feed.size() - fed);
            if (n < 0 && errno != EAGAIN) {
                ::close(inFd);
                inFd = -1;
            } else if (n > 0) {
                fed += static_cast<size_t>(n);
                if (fed == feed.size()) {
                    if (run.inputForEver.empty()) {
                        ::close(inFd);
                        inFd = -1;
                    } else {
                        // Endless input starts again from its first byte, and the pipe stays open.
                        fed = 0;
                    }
                }
            }
        }
        // Searches all the output so far, so a marker split over two reads is still found.
        if (!signalled && (result.out.find(run.signalAfter) != std::string::npos ||
                           result.err.find(run.signalAfter) != std::string::npos)) {
            ::kill(pid, run.signal);
            signalled = true;
        }
        if (std::chrono::steady_clock::now() > deadline && !result.killed) {
            ::kill(pid, SIGKILL);
            result.killed = true;
        }
    }
    if (inFd >= 0) ::close(inFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::signal(SIGPIPE, oldPipe);
    // A child that exits sets exitCode, one ended by a signal sets signal; the other field keeps
    // its default.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

FullDisk::FullDisk(const std::string& folder, const std::vector<std::string>& subfolders) : m_folder(folder) {
    std::filesystem::create_directories(folder);
    // Mounting needs root. Where it is refused, m_mounted stays false and the folder is an
    // ordinary one, without the subfolders.
    if (::geteuid() != 0 || ::mount("survexa-test", folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) return;
    m_mounted = true;
    // Made before the filling, while there is still room for them.
    for (const auto& sub : subfolders) std::filesystem::create_directories(folder + "/" + sub);
    // Filled until a write fails, then to the last byte.
    std::ofstream fill(folder + "/filler", std::ios::binary);
    std::string block(4096, 'x');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    fill.close();
    // Single bytes use up what a 4096-byte block no longer fitted into.
    int fd = ::open((folder + "/crumbs").c_str(), O_WRONLY | O_CREAT, 0644);
    while (fd >= 0 && ::write(fd, "x", 1) == 1) {}
    if (fd >= 0) ::close(fd);
}

FullDisk::~FullDisk() {
    // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
}

}  // namespace survexa::testing
