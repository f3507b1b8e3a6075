// Termination signals in every mode end the run as a quit does: what the run changed is saved,
// and the exit code tells the signal (128 + its number).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/preferences.h"
#include "reliability/program.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::ProgramResult;
using testing::ProgramRun;
using testing::TempDir;

// An X server of the test's own, for the window mode.
class XServer {
public:
    XServer() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {0};
        ssize_t n = m_pid > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
        ::close(fds[0]);
        if (n > 0) m_display = ":" + std::string(buf, std::strcspn(buf, "\n"));
    }
    ~XServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct Ending {
    const char* mode;  // headless, offscreen, window, monkey
    int signal;
};

const Ending kEndings[] = {
    {"headless", SIGTERM}, {"headless", SIGINT},  {"headless", SIGHUP},   {"headless", SIGQUIT}, {"offscreen", SIGTERM},
    {"offscreen", SIGINT}, {"offscreen", SIGHUP}, {"offscreen", SIGQUIT}, {"window", SIGTERM},   {"window", SIGINT},
    {"window", SIGHUP},    {"window", SIGQUIT},   {"monkey", SIGTERM},    {"monkey", SIGINT},
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.mode << "_" << sigabbrev_np(e.signal); }

class SignalTest : public ::testing::TestWithParam<Ending> {};

TEST_P(SignalTest, EndsTheRunAsAQuitAndSavesWhatItChanged) {
    const Ending& c = GetParam();
    const std::string mode = c.mode;
    TempDir dir;
    const std::string prefs = dir.file("preferences.json");
    std::unique_ptr<XServer> x;
    ProgramRun run;
    run.seconds = 120;
    run.signal = c.signal;
    run.env = {{"XDG_CACHE_HOME", dir.file("cache")}};
    if (mode == "monkey") {
        run.args = {"--headless", "--monkey", "1000000000", "--verbose", "--prefs", prefs};
        run.signalAfter = "welcome again";  // the log line of the soak's second run
    } else {
        // The first menu visit changes values; the run then waits for as long as a script can.
        testing::writeFile(dir.file("script.txt"), "tap OnboardingBtn\nframes 3\ndump\nwait 100000\n");
        run.args = {"--prefs", prefs, "--script", dir.file("script.txt")};
        if (mode != "window") run.args.insert(run.args.begin(), "--" + mode);
        run.signalAfter = "\"frame\"";
        if (mode == "window") {
            x = std::make_unique<XServer>();
            if (x->display().empty()) GTEST_SKIP() << "no Xvfb";
            run.env.push_back({"DISPLAY", x->display()});
            run.env.push_back({"SDL_AUDIODRIVER", "dummy"});
            run.env.push_back({"WAYLAND_DISPLAY", std::nullopt});
        }
    }
    ProgramResult r = testing::runSurvexa(run);
    // NOTE: the machine's other X servers (tests running beside this one start their own) can take
    // the display between our server's start and the program's connection; the program then says
    // it has no display. That is the environment, not the ending under test: start another server
    // and run again, at most twice.
    for (int again = 0;
         mode == "window" && again < 2 && r.exitCode == 2 && r.err.find("cannot start the video") != std::string::npos;
         ++again) {
        x = std::make_unique<XServer>();
        if (x->display().empty()) GTEST_SKIP() << "no Xvfb";
        for (auto& [name, value] : run.env)
            if (name == "DISPLAY") value = x->display();
        std::error_code ignored;
        std::filesystem::remove(prefs, ignored);
        r = testing::runSurvexa(run);
    }
    EXPECT_FALSE(r.killed) << "the run went on after the signal";
    EXPECT_EQ(r.signal, 0) << "ended by the signal itself";
    EXPECT_EQ(r.exitCode, 128 + c.signal) << r.err;
    Preferences saved;
    saved.load(prefs);
    if (mode == "monkey") {
        EXPECT_FALSE(saved.values().empty()) << "the soak's last run saved nothing";
    } else {
        EXPECT_EQ(saved.getInt("IsFirst"), 1) << "the values of the run were not saved";
        EXPECT_EQ(saved.getInt("FIRSTTIMEOPENING", 1), 0);
    }
    std::string name = sigabbrev_np(c.signal);
    std::string to = mode == "monkey" ? "during a soak" : (mode == "offscreen" ? "to an " : "to a ") + mode + " run";
    testing::tableRow("Signals", "SIG" + name + " " + to,
                      "ended as a quit: what the run changed saved; exit code " + std::to_string(r.exitCode));
}

INSTANTIATE_TEST_SUITE_P(Endings, SignalTest, ::testing::ValuesIn(kEndings), [](const auto& info) {
    return std::string(info.param.mode) + "_" + sigabbrev_np(info.param.signal);
});

}  // namespace
}  // namespace survexa
