// The random-input soak's run: crash reports, the run loop with its relaunches and kills, and
// the summary. The checks are in monkey_checks.cpp, the learner in monkey_learner.cpp.
#include "app/monkey.h"

#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "app/driver.h"
#include "app/modes.h"
#include "app/monkey_checks.h"
#include "app/monkey_learner.h"
#include "app/session.h"
#include "platform/engine.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, Clang through __has_feature. That test sits in a
// nested #if because a preprocessor without __has_feature could not parse the call.
#define SURVEXA_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SURVEXA_MONKEY_ASAN 1
#endif
#endif
#ifdef SURVEXA_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace survexa {

using soak::Checker;
using soak::Learner;
using soak::readWhole;
using soak::sendEvent;
using soak::Target;
using soak::Trail;

namespace {

// ---- crash reports ----

// What a crash report names: the seed and the event being sent.
volatile unsigned long g_seed = 0;
// Globals, because a signal handler receives no pointer to the running soak. The run loop updates
// this before each event.
volatile long g_event = 0;

// Writes straight to descriptor 2, so the line does not wait in a stream buffer that the crash
// would lose. Two numbers of at most 20 characters fit the buffer with room to spare, so the
// length never exceeds it.
void tellWhereItCrashed() {
    char line[160];
    int n = std::snprintf(line, sizeof line, "monkey: crashed at event %ld (seed %lu)\n", g_event, g_seed);
    if (n > 0) [[maybe_unused]]
        auto written = ::write(2, line, static_cast<size_t>(n));
}

#ifndef SURVEXA_MONKEY_ASAN
// Restores the default action and raises the signal again, so the process still dies of the
// original signal and its parent sees that, not a normal exit.
void onFatalSignal(int signal) {
    tellWhereItCrashed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void installCrashReport() {
#ifdef SURVEXA_MONKEY_ASAN
    // AddressSanitizer keeps its own signal handlers and prints its own report; the callback adds
    // the seed and event before the process dies.
    __sanitizer_set_death_callback(tellWhereItCrashed);
#else
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, onFatalSignal);
#endif
}

class NullBuffer : public std::streambuf {
protected:
    // There is no put area, so each character written arrives here. Returning it, not end-of-file,
    // keeps the stream in a good state.
    int overflow(int c) override { return c; }
};

}  // namespace

// ---- the run ----

Monkey::Monkey(const Options& options, std::ostream& out) : m_options(options), m_out(out) {}

// Each turn of the loop is one event: either a kill or one random input. Both can lead to a
// launch, after which the preferences just loaded are compared with what the previous run left.
// The first violation returns at once with 1; reaching the total or a termination signal leads to
// the final save check and the summary.
int Monkey::run() {
    m_report = {};
    const long total = std::max(0L, m_options.monkeyEvents);
    // By default a tenth of the run but at least 10000: 500000 events report every 50000, 20000
    // every 10000.
    const long every = progressEvery > 0 ? progressEvery : std::max(10000L, total / 10);
    Learner learner(m_options.seed);
    Trail trail;
    NullBuffer nullBuffer;
    std::ostream nowhere(&nullBuffer);
    std::vector<Target> buttons, parts;
    std::map<std::string, long> visits;
    g_seed = m_options.seed;

    Options options = m_options;
    options.mode = Mode::Headless;
    // The checker and the driver refer to the session, so they are declared after it and destroyed
    // before it.
    std::unique_ptr<Session> session;
    std::unique_ptr<Checker> checker;
    std::unique_ptr<ScriptDriver> driver;

    // Records the violation, prints how to reproduce it with the trail of last events, and returns
    // the exit code for the caller to pass on. The current event number becomes the length of the
    // run to repeat.
    auto violation = [&](const std::string& why) {
        m_report.violated = true;
        m_report.violationEvent = m_report.events;
        m_report.violation = why;
        m_out << "monkey: violation at event " << m_report.events << " of seed " << m_options.seed << ": " << why
              << "\nmonkey: reproduce with --monkey " << m_report.events << " --seed " << m_options.seed
              << " starting from the same preferences file; the last events as script lines:\n"
              << trail.text() << std::flush;
        return 1;
    };
    std::map<std::string, Preferences::Value> loaded;
    auto launch = [&] {
        // The old checker's visit counts are added to the totals before it is destroyed. On the
        // first launch there is none.
        if (checker)
            for (const auto& [name, n] : checker->visits) visits[name] += n;
        driver.reset();
        checker.reset();
        session.reset();  // the previous run ends before the next starts
        session = std::make_unique<Session>(options);
        session->engine().log().addSink([this](LogLevel level, std::string_view) {
            if (level != LogLevel::Info) ++m_report.warnings;
        });
        checker = std::make_unique<Checker>(*session, m_report, m_stop);
        // Attached before the preferences are loaded and the first scene starts, so the frames of
        // the launch itself are checked too.
        session->engine().setFrameSink(checker.get());
        session->loadPreferences();
        // What the new run read from the file, before its scenes start and change it in memory.
        loaded = session->engine().preferences().values();
        session->startFirstScene();
        driver = std::make_unique<ScriptDriver>(*session, nowhere);
    };

    m_stop = false;
    try {
        launch();
        while (m_report.events < total && !terminationSignal()) {
            // Set ahead of the counter, so a crash inside the hook below is already reported under
            // the event about to be sent.
            g_event = m_report.events + 1;
            if (beforeEvent) beforeEvent(*session, m_report.events + 1);
            ++m_report.events;
            // About one event in 500 is a kill, some 20 in a run of 10000. The draw comes from the
            // seeded learner, and a kill counts as an event without sending any input.
            if (learner.chance(0.002)) {
                // Killed: what the last completed save wrote is what the next run reads.
                bool readable = false;
                // Read before the relaunch, because the new run may write to the same file. The
                // old session is not finished first, which is what makes this a kill. If the file
                // cannot be read, the expected values stay empty and the new run must have loaded
                // none.
                std::string text = readWhole(session->engine().preferences().path(), readable);
                std::map<std::string, Preferences::Value> onDisk;
                if (readable) {
                    auto parsed = Preferences::parse(text);
                    if (!parsed)
                        return violation("the preferences file does not parse when the app is killed (" +
                                         parsed.error() + ")");
                    onDisk = std::move(parsed).value();
                }
                launch();
                ++m_report.kills;
                trail.add("# the app was killed and started again");
                if (m_stop) return violation(checker->violation);
                if (loaded != onDisk)
                    return violation("after a kill the app did not read back what the last save wrote");
                continue;
            }
            trail.add(sendEvent(*session, *driver, learner, buttons, parts));
            if (m_stop) return violation(checker->violation);
            // A quit that comes with a termination signal is not relaunched; the loop ends and the
            // session is finished below.
            if (session->quit() && !terminationSignal()) {
                // A normal end, then a fresh start on the same file: what was saved comes back.
                session->finish();
                // Copied after the normal end, which may still change the values, and before the
                // launch destroys this session. The file is compared with the store only if this
                // run saved at least once.
                auto saved = session->engine().preferences().values();
                if (session->engine().preferences().saveCount() > 0 && !checker->preferencesFileHoldsTheStore())
                    return violation(checker->violation);
                launch();
                ++m_report.relaunches;
                trail.add("# the app quit and was started again");
                if (m_stop) return violation(checker->violation);
                if (loaded != saved)
                    return violation("a relaunch did not read back the preferences saved at the end of the last run");
            }
            if (m_report.events % every == 0 && m_report.events < total) {
                m_out << "monkey: " << m_report.events << "/" << total << " events, " << m_report.relaunches
                      << " relaunches, " << m_report.sceneLoads << " scenes visited, " << m_report.exercisesFinished
                      << " exercises finished\n"
                      << std::flush;
            }
        }
        // The last run gets the same normal end and file check as one that is relaunched.
        session->finish();
        if (session->engine().preferences().saveCount() > 0 && !checker->preferencesFileHoldsTheStore())
            return violation(checker->violation);
    } catch (const std::exception& ex) {
        // An escaped exception counts as a violation at the current event; one thrown by the very
        // first launch is reported at event 0.
        return violation(std::string("an exception escaped: ") + ex.what());
    }
    // Launching collects the counts of earlier checkers only, so the last one's are added here.
    for (const auto& [name, n] : checker->visits) visits[name] += n;
    m_out << "monkey: " << m_report.frames << " frames; scenes visited:";
    for (const auto& [name, n] : visits) m_out << " " << name << " " << n;
    m_out << "; " << m_report.exercisesFinished << " exercises finished (";
    for (const auto& [name, n] : m_report.finishedByExercise)
        m_out << (name == m_report.finishedByExercise.begin()->first ? "" : ", ") << name << " " << n;
    m_out << "); " << m_report.kills << " kills; " << m_report.warnings << " warnings\n";
    m_out << "monkey: " << m_report.events << " events, " << m_report.relaunches << " relaunches, 0 violations\n"
          << std::flush;
    return 0;
}

// Runs the soak on a copy of the options, whose preferences path is moved to a fresh scratch
// folder unless the user gave one.
int runMonkey(const Options& options) {
    installCrashReport();
    Options o = options;
    std::string scratch;
    if (!o.prefsGiven) {
        // Without --prefs the soak keeps away from the learner's own file. Memory-backed
        // storage, where there is some, keeps the many saves' flushes cheap.
        std::error_code ec;
        bool shm = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        std::string where = shm ? "/dev/shm/survexa-monkey-XXXXXX" : "/tmp/survexa-monkey-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a null
        // character.
        std::vector<char> pattern(where.begin(), where.end());
        pattern.push_back('\0');
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "survexa: cannot make a folder for the soak's preferences\n");
            return 1;
        }
        scratch = pattern.data();
        o.prefs = scratch + "/preferences.json";
    }
    Monkey monkey(o, std::cout);
    int code = monkey.run();
    if (!scratch.empty()) {
        std::error_code ec;
        // Removes the scratch folder whether or not a violation was found; a crash leaves it
        // behind. With the error code a failed removal neither throws nor changes the result.
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}

}  // namespace survexa
