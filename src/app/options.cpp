/*
 * Turns the command line into an Options value and decides whether the run may go on. CLI11 writes
 * most values straight into the fields; the size, frame time, event count and seed arrive as text
 * and are converted after the parse, with error messages of their own. Next come the rules between
 * options, which need the converted values and the chosen mode. The preferences path is filled in
 * last. A refusal returns at once, so options may then be only partly filled.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "assignments/results.h"
#include "platform/decimal.h"
#include "platform/folders.h"
#include "platform/printable.h"

namespace survexa {
namespace {

// A value as an error message quotes it: short, and without control codes.
std::string shown(const std::string& value) {
    // Cuts before calling printable, so the limit of 40 counts characters as typed. A value of 41
    // shows its first 40 and three dots.
    return "'" + printable(value.size() <= 40 ? value : value.substr(0, 40) + "...") + "'";
}

// Accepts the text only if the number uses all of it: 12x stops at the x and is refused, as are an
// empty text, a leading space or plus sign, and a number too large for T. On refusal out may
// already be changed, as with 12x, which leaves 12 there; callers must not use it then.
template <class T>
bool wholeNumber(const std::string& text, T& out, T low, T high) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// The same whole-text rule for decimals. Infinities and NaN are refused even where the reader
// accepts them.
bool realNumber(const std::string& text, double& out, double low, double high) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = readDecimal(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= low && out <= high;
}

// Returns the exit code for a bad command line, so a check can print and leave in one statement.
int refuse(const std::string& line) {
    std::fprintf(stderr, "survexa: %s\n", line.c_str());
    return 2;
}

constexpr long kMaxMonkeyEvents = 1'000'000'000;

}  // namespace

std::string defaultPreferencesPath() {
    std::string base = configFolder();
    // An empty folder stays empty, so that the caller can tell there is no place; adding the rest
    // would give a path at the root of the file system.
    return base.empty() ? base : base + "/survexa/preferences.json";
}

// Expects options with its default values: a monkeyEvents of -1, for one, is how the checks below
// know that no soak was asked for.
std::optional<int> parseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Survexa: a total-station trainer"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    bool headless = false, offscreen = false;
    std::string platform = "android", size, dtText, monkeyText, seedText;
    cli.add_flag("--headless", headless, "Run without rendering or audio (fast, deterministic)");
    cli.add_flag("--offscreen", offscreen, "Render without a window (screenshots)");
    cli.add_flag("--demo", options.demo, "Play the built-in tour through the five exercises");
    cli.add_flag("--draw-every-frame", options.drawEveryFrame,
                 "Offscreen: draw every frame as a window does (for measuring frame cost)");
    cli.add_flag("--redraw-unchanged", options.redrawUnchanged,
                 "Draw every frame in full, even one that would show just what the last one showed (for measuring "
                 "drawing)");
    // The check applies only to a value given on the command line, so the default of -1 stays
    // possible although it is not in the list.
    cli.add_option("--samples", options.samples,
                   "Multisampling of the rendered frame: 0 (none: edges smoothed by a pass instead), 2 or 4 "
                   "(default: 4 on a GPU, 0 on a software rasterizer)")
        ->check(CLI::IsMember({0, 2, 4}));
    cli.add_option("--script", options.script, "Drive the app with a script file (- for standard input)");
    cli.add_option("--prefs", options.prefs, "Preferences file");
    cli.add_option("--platform", platform, "What the app runs on: android or desktop")
        ->check(CLI::IsMember({"android", "desktop"}));
    // Kept as text so that realNumber can judge it and the refusal can quote it. The returned
    // pointer later tells whether the option was given at all.
    auto* dt = cli.add_option("--dt", dtText, "Fixed frame time in seconds (headless, offscreen, script), 0.0001 to 1");
    cli.add_option("--size", size, "Portrait window size, WxH (landscape swaps it)");
    auto* monkey = cli.add_option("--monkey", monkeyText, "Random-input soak: send N random events (headless)");
    auto* seed = cli.add_option("--seed", seedText, "Seed of the random-input soak");
    cli.add_option("--screenshots", options.screenshots, "Folder for the demo's screenshots");
    cli.add_option("--linger", options.linger,
                   "Window with --script: after the script, go on as the learner's window for SECONDS, then quit "
                   "(for measuring a window at rest)")
        ->check(CLI::Range(0.0, 86400.0));
    cli.add_flag("--verbose", options.verbose, "Write log lines to standard error");
    cli.add_option("--site", options.site, "Open field practice on site N (1 to 99999999)")
        ->check(CLI::Range(1LL, 99999999LL));
    cli.add_option("--task", options.task, "Open field practice on a task")
        ->check(CLI::IsMember({"levelling", "observation", "setting-out", "resection", "two-face"}));
    cli.add_option("--pack", options.pack, "Field practice under a teacher's assignment pack (a JSON file)");
    cli.add_option("--learner", options.learner, "The learner's name, for the assignment's results");
    // The count includes the pack: one pack and from 1 to 999 results files.
    cli.add_option("--grade", options.grade, "Re-grade results files against their pack: --grade PACK RESULTS...")
        ->expected(2, 1000);
    cli.add_option("--out", options.out, "Where --grade writes its table as CSV (default: grades.csv beside the pack)");
    try {
        // CLI11 reports a request for help as an exception too, and its type derives from
        // ParseError. The help handler must therefore come first, or --help would end as an error
        // with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "survexa: %s (see --help)\n", e.what());
        return 2;
    }
    if (headless && offscreen) {
        std::fprintf(stderr, "survexa: --headless and --offscreen exclude each other\n");
        return 2;
    }
    if (!size.empty()) {
        std::smatch m;
        // The whole text must match, and at most five digits a side keep stoi from overflowing.
        // 9x960 fails here for its single digit; 50x960 passes here and fails the range check
        // below.
        static const std::regex pattern("([0-9]{2,5})x([0-9]{2,5})");
        if (!std::regex_match(size, m, pattern)) {
            std::fprintf(stderr, "survexa: --size wants WxH, for example 540x960, not '%s'\n", size.c_str());
            return 2;
        }
        options.width = std::stoi(m[1]);
        options.height = std::stoi(m[2]);
        if (options.width < 64 || options.height < 64 || options.width > 8192 || options.height > 8192) {
            std::fprintf(stderr, "survexa: --size %s is out of range (64 to 8192 a side)\n", size.c_str());
            return 2;
        }
    }
    // Asks whether the option was given, not what it holds, because dt has a usable default of
    // 1/60.
    options.dtGiven = dt->count() > 0;
    if (options.dtGiven && !realNumber(dtText, options.dt, 1e-4, 1.0))
        return refuse("--dt wants seconds from 0.0001 to 1, not " + shown(dtText));
    if (monkey->count() > 0 && !wholeNumber(monkeyText, options.monkeyEvents, 0L, kMaxMonkeyEvents))
        return refuse("--monkey wants a number of events from 0 to " + std::to_string(kMaxMonkeyEvents) + ", not " +
                      shown(monkeyText));
    // The upper limit is the largest unsigned long, so any seed that fits the type is accepted; a
    // minus sign is refused by the conversion.
    if (seed->count() > 0 && !wholeNumber(seedText, options.seed, 0UL, ~0UL))
        return refuse("--seed wants a whole number from 0 to " + std::to_string(~0UL) + ", not " + shown(seedText));
    if (seed->count() > 0 && monkey->count() == 0) return refuse("--seed is for --monkey");
    // Zero events still count as a soak; only -1 means that --monkey was not given.
    if (options.monkeyEvents >= 0 && (!options.script.empty() || options.demo))
        return refuse("--monkey makes its own input: it takes no --script or --demo");
    if (!options.screenshots.empty() && !options.demo)
        return refuse("--screenshots is for --demo (a script writes pictures with its screenshot command)");
    if (options.demo && !options.script.empty()) return refuse("--demo and --script exclude each other");
    options.android = platform == "android";
    // Both flags together were refused above, so the order of this choice hides no conflict. The
    // checks on --monkey and --linger below need the mode set here.
    options.mode = headless ? Mode::Headless : offscreen ? Mode::Offscreen : Mode::Window;
    if (options.monkeyEvents >= 0 && options.mode != Mode::Headless) {
        std::fprintf(stderr, "survexa: --monkey runs in --headless mode only\n");
        return 2;
    }
    // A linger of 0 is the default, so giving it explicitly asks for nothing and needs neither a
    // window nor a script.
    if (options.linger > 0 && (options.mode != Mode::Window || options.script.empty())) {
        std::fprintf(stderr, "survexa: --linger needs a window and --script\n");
        return 2;
    }
    // An empty name counts as none given and is not checked.
    if (!options.learner.empty()) {
        if (Status name = assignments::checkLearnerName(options.learner); !name) {
            std::fprintf(stderr, "survexa: --learner: the name is %s\n", name.error().c_str());
            return 2;
        }
    }
    // Must be read before the default path is filled in; after that the field no longer tells
    // where the path came from.
    options.prefsGiven = !options.prefs.empty();
    if (options.prefs.empty()) options.prefs = defaultPreferencesPath();
    // The soak and the demo keep preferences of their own; every other run needs a place.
    if (options.prefs.empty() && options.monkeyEvents < 0 && !options.demo)
        return refuse(
            "no home folder (HOME is unset or relative and the account has none) and no absolute "
            "XDG_CONFIG_HOME: name the preferences file with --prefs FILE");
    return std::nullopt;
}

}  // namespace survexa
