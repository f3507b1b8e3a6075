// Links reach the system's opener as one argument, never through a shell, and only for the
// schemes http, https, mailto and market. A fake xdg-open first on PATH records its arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/application.h"
#include "platform/log.h"
#include "reliability/child.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Puts a recording xdg-open first on PATH for the life of the object.
class FakeOpener {
public:
    FakeOpener() {
        m_record = m_dir.file("argv");
        m_marker = m_dir.file("shell-ran");
        // The record appears whole once the opener is done (it runs on while the caller goes on).
        std::string script = "#!/bin/sh\n: > '" + m_record + ".part'\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '" +
                             m_record + ".part'; done\nmv '" + m_record + ".part' '" + m_record + "'\nexit 0\n";
        testing::writeFile(m_dir.file("xdg-open"), script);
        ::chmod(m_dir.file("xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", (m_dir.path() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", m_oldPath.c_str(), 1); }

    // The arguments of the last run, waited for when it was started; nothing if it did not run.
    std::optional<std::vector<std::string>> arguments(bool started) const {
        for (int i = 0; started && i < 1000 && !fs::exists(m_record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(m_record)) return std::nullopt;
        std::vector<std::string> args;
        std::string all = testing::readFile(m_record), one;
        for (char c : all) {
            if (c == '\0') {
                args.push_back(one);
                one.clear();
            } else {
                one += c;
            }
        }
        return args;
    }
    void forget() { fs::remove(m_record); }
    // A file that the links below would create if a shell ever read them.
    const std::string& marker() const { return m_marker; }

private:
    TempDir m_dir;
    std::string m_record, m_marker, m_oldPath;
};

struct LinkCase {
    const char* name;
    std::string link;
    bool opens;
    std::string reaches;  // what the opener receives (empty: the link itself)
};

std::vector<LinkCase> linkCases(const std::string& marker) {
    return {
        {"Plain", "https://survexa.example.org/app", true, ""},
        {"Blanks", "https://example.org/a b  c", true, ""},
        {"Quotes", "https://example.org/?q=\"x\"&r='y'", true, ""},
        {"Semicolon", "https://example.org/;touch " + marker, true, ""},
        {"CommandSubstitution", "https://example.org/$(touch " + marker + ")", true, ""},
        {"Backticks", "https://example.org/`touch " + marker + "`", true, ""},
        {"Mailto", "mailto:team@survexa.example.org?subject=Hello there", true, ""},
        {"MarketGoesToTheWeb", "market://details?id=org.survexa.trainer", true, "https://survexa.example.org/app"},
        {"UpperCaseScheme", "HTTPS://example.org/", true, ""},
        {"LeadingDash", "-https://example.org/", false, ""},
        {"AnOption", "--help", false, ""},
        {"File", "file:///etc/passwd", false, ""},
        {"Script", "javascript:alert(1)", false, ""},
        {"Data", "data:text/html,<b>x</b>", false, ""},
        {"Ftp", "ftp://example.org/", false, ""},
        {"NoScheme", "example.org", false, ""},
        {"Empty", "", false, ""},
        {"NewlineAndOption", "https://example.org/\n--help", false, ""},
        {"Nul", std::string("https://example.org/\0--help", 27), false, ""},
    };
}

TEST(Links, ReachTheOpenerAsOneArgumentOrAreRefusedWithAWarning) {
    FakeOpener opener;
    for (const LinkCase& c : linkCases(opener.marker())) {
        SCOPED_TRACE(c.name);
        Log log;
        std::vector<std::string> warnings;
        log.addSink([&](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) warnings.emplace_back(line);
        });
        Application app(log);
        app.setOpener(openWithSystem);
        app.setMarketFallback("https://survexa.example.org/app");
        opener.forget();
        bool opened = app.openLink(c.link);
        EXPECT_EQ(opened, c.opens);
        auto args = opener.arguments(opened);
        if (c.opens) {
            ASSERT_TRUE(args.has_value()) << "the opener did not run";
            EXPECT_EQ(*args, std::vector<std::string>{c.reaches.empty() ? c.link : c.reaches});
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_FALSE(args.has_value()) << "a refused link reached the opener";
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("link refused"), std::string::npos) << warnings[0];
        }
        EXPECT_FALSE(fs::exists(opener.marker())) << "a shell read the link";
        std::string shown = testing::replaceAll(c.link, opener.marker(), "/tmp/x");
        shown = testing::replaceAll(shown, std::string(1, '\0'), "\\0");
        shown = testing::replaceAll(shown, "\n", "\\n");
        testing::tableRow("Links", shown.empty() ? std::string("an empty link") : "`` " + shown + " ``",
                          c.opens
                              ? "opened: the opener got exactly one argument, " +
                                    (c.reaches.empty() ? std::string("the link as it stands") : "`" + c.reaches + "`") +
                                    "; no shell"
                              : std::string("refused with one warning; the opener never ran"));
    }
}

TEST(Links, AMissingOpenerIsAWarningNotACrash) {
    TempDir empty;
    const char* path = std::getenv("PATH");
    std::string old = path ? path : "";
    ::setenv("PATH", empty.path().c_str(), 1);
    Log log;
    std::vector<std::string> warnings;
    log.addSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) warnings.emplace_back(line);
    });
    Application app(log);
    app.setOpener(openWithSystem);
    EXPECT_FALSE(app.openLink("https://example.org/"));
    ::setenv("PATH", old.c_str(), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not open"), std::string::npos);
    // Counted for the notice that the scenes show.
    EXPECT_EQ(app.failedLinks(), 1);
    EXPECT_EQ(app.lastFailedLink(), "https://example.org/");
    testing::tableRow("Links", "a link while no xdg-open is installed",
                      "one warning, and a short notice on screen says that no web browser could open it");
}

// An opener that runs on (a browser starting up) does not hold up the caller, the frame loop of
// a window: the link is handed over at once and the opener is reaped when it ends.
TEST(Links, AnOpenerThatRunsOnDoesNotHoldUpTheCaller) {
    TempDir dir;
    const std::string release = dir.file("release"), started = dir.file("started");
    ASSERT_EQ(::mkfifo(release.c_str(), 0644), 0);
    // Says its process number, then waits until the test lets it end.
    testing::writeFile(dir.file("xdg-open"), "#!/bin/sh\necho $$ > '" + started + ".part'\nmv '" + started +
                                                 ".part' '" + started + "'\nread line < '" + release + "'\nexit 0\n");
    ::chmod(dir.file("xdg-open").c_str(), 0755);
    std::string answer = testing::inChild([&] {
        ::setenv("PATH", (dir.path() + ":/usr/bin:/bin").c_str(), 1);
        ::alarm(60);  // a caller held up for good ends here, and the test fails
        Log log;
        Application app(log);
        app.setOpener(openWithSystem);
        if (!app.openLink("https://survexa.example.org/app")) return std::string("not opened");
        // Back while the opener still runs: let it end now.
        for (int i = 0; i < 1000 && !fs::exists(started); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(started)) return std::string("the opener never started");
        pid_t opener = static_cast<pid_t>(std::stol(testing::readFile(started)));
        testing::writeFile(release, "go\n");
        // Reaped once it ended: the process is gone, not a zombie.
        for (int i = 0; i < 1000 && ::kill(opener, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::string(::kill(opener, 0) == 0 ? "the opener was not reaped" : "OK");
    });
    EXPECT_EQ(answer, "OK");
    testing::tableRow("Links", "an opener that runs on until it is let go (a browser starting)",
                      "the link handed over at once, while the opener ran; the opener reaped when it ended, no "
                      "zombie left");
}

}  // namespace
}  // namespace survexa
