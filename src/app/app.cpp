/*
 * Turns the command line into one run and its outcome into an exit code. Grading comes first and
 * excludes the rest; otherwise the pack and then the script are read before a mode is chosen, so
 * bad input stops the run before a session starts. A termination signal is polled between these
 * stages and once more at the end, where it replaces a code of 0 only.
 */
#include "app/app.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "app/driver.h"
#include "app/grading.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "field_practice/assignment.h"
#include "platform/termination.h"

namespace survexa {
namespace {

int runHeadless(const Options& options, const std::vector<ScriptLine>& script) {
    Session session(options);
    session.start();
    ScriptDriver driver(session, std::cout);
    // A failing line returns 2 at once, without session.finish(); only a script that ran through
    // can end in 0 or 1.
    if (auto done = driver.run(script); !done) {
        const ScriptError& error = done.error();
        std::fprintf(stderr, "survexa: %s line %d: %s\n", printable(options.script).c_str(), error.line,
                     printable(error.message).c_str());
        return 2;
    }
    return session.finish() ? 0 : 1;
}

int runModes(const Options& options) {
    if (!options.grade.empty()) return runGrading(options);
    if (!options.pack.empty()) {
        Result<assignments::Pack> pack = assignments::readPack(options.pack);
        if (!pack) {
            std::fprintf(stderr, "survexa: the pack %s is refused: %s\n", printable(options.pack).c_str(),
                         printable(pack.error()).c_str());
            return 2;
        }
        // Clears whatever the shared assignment held before the new pack moves in. A refused pack
        // has returned by now and leaves it untouched.
        field::assignment() = {};
        field::assignment().pack = std::move(pack).value();
    }
    std::vector<ScriptLine> script;
    if (!options.script.empty()) {
        auto parsed = readScript(options.script);
        if (!parsed) {
            if (terminationSignal()) return 0;  // ended while the script was read: nothing ran
            if (parsed.error().line == 0)
                std::fprintf(stderr, "survexa: cannot read the script %s (%s)\n", printable(options.script).c_str(),
                             parsed.error().message.c_str());
            else
                std::fprintf(stderr, "survexa: %s line %d: %s\n", printable(options.script).c_str(),
                             parsed.error().line, printable(parsed.error().message).c_str());
            return 2;
        }
        script = std::move(parsed).value();
    }
    if (terminationSignal()) return 0;  // ended while the script was read: nothing ran
    try {
        // Zero events still select this mode; only a negative number means it was not asked for.
        // It also wins over headless mode, and the parsed script is not passed on.
        if (options.monkeyEvents >= 0) return runMonkey(options);
        if (options.mode == Mode::Headless) {
            if (options.demo) {
                std::fprintf(stderr, "survexa: the demo needs a picture: use --offscreen or a window\n");
                return 2;
            }
            return runHeadless(options, script);
        }
#ifdef SURVEXA_HAS_RENDERER
        // The null pointer means that no script was named; a named script without any lines still
        // arrives as a pointer to an empty list.
        return runRendered(options, options.script.empty() ? nullptr : &script);
#else
        std::fprintf(stderr, "survexa: this build has no renderer; use --headless\n");
        return 2;
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "survexa: internal error: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int runApp(int argc, char** argv) {
    // Has to come before anything slow, so that a signal during the reading of a pack or script is
    // noticed by the checks in runModes.
    catchTerminationSignals();
    Options options;
    // A value here means that the run is already over, with that exit code.
    if (auto code = parseOptions(argc, argv, options)) return *code;
    int code = runModes(options);
    // A run ended by a signal saved as a quit does; its exit code tells the signal, as a shell's
    // would (unless the save failed).
    if (int signal = terminationSignal(); signal && code == 0) return 128 + signal;
    return code;
}

}  // namespace survexa
