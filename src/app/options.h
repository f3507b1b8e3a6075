#pragma once
// The command line.
#include <optional>
#include <string>
#include <vector>

namespace survexa {

enum class Mode { Window, Offscreen, Headless };

struct Options {
    Mode mode = Mode::Window;
    bool demo = false;
    int samples = -1;              // multisampling of the rendered frame: 0, 2 or 4; -1 chooses by the GL driver
    bool drawEveryFrame = false;   // offscreen: draw and finish every frame, as a window does
    bool redrawUnchanged = false;  // draw a frame even when it would show what the last one showed
    std::string script;            // empty: none; "-": standard input
    std::string prefs;             // preferences file
    bool prefsGiven = false;       // --prefs was on the command line
    bool android = true;           // --platform
    double dt = 1.0 / 60.0;        // fixed frame time (headless, offscreen, script)
    bool dtGiven = false;
    int width = 540;  // portrait size; landscape swaps it
    int height = 960;
    long monkeyEvents = -1;  // --monkey N
    unsigned long seed = 1;
    std::string screenshots;         // folder for the demo's screenshots
    bool verbose = false;            // log lines on standard error
    long long site = 0;              // --site N: field practice on that site (0: none)
    std::string task;                // --task NAME: field practice on that task (empty: none)
    std::string pack;                // --pack FILE: a teacher's assignment pack (empty: none)
    std::string learner;             // --learner NAME: the learner's name, kept in the preferences
    std::vector<std::string> grade;  // --grade PACK RESULTS...: re-grade a class and exit
    std::string out;                 // --out FILE: where --grade writes its CSV
    double linger = 0.0;             // window with a script: seconds of the learner's window after it
};

// Parses argv. On a bad option prints one line to standard error and returns the exit code
// (2); on --help prints the usage and returns 0; otherwise returns nothing.
std::optional<int> parseOptions(int argc, char** argv, Options& options);

// The default preferences file: $XDG_CONFIG_HOME/survexa/preferences.json (empty when there is
// no home folder at all).
std::string defaultPreferencesPath();

}  // namespace survexa
