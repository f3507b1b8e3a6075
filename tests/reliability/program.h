#pragma once
// Runs the built program as the hostile-input tests need it: with a changed environment, in a
// folder of the test's choosing, as another user, with standard input fed (or fed for ever), a
// signal sent once it has printed a given text, and killed if it runs too long.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace survexa::testing {

struct ProgramRun {
    std::vector<std::string> args;
    // Variables set (a value) or removed (nothing) for the program.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::string cwd;           // empty: the test's
    int uid = -1;              // run as this user (and group), when the test runs as root
    std::string input;         // standard input, then its end
    std::string inputForEver;  // when set: standard input is this, again and again
    std::string signalAfter;   // when set: the text on standard output or error after which...
    int signal = 0;            // ...this signal is sent
    int seconds = 120;         // then SIGKILL
};

struct ProgramResult {
    int exitCode = -1;    // -1 when it ended by a signal
    int signal = 0;       // the signal that ended it
    bool killed = false;  // it ran too long
    std::string out, err;
    // The first line of standard error, and how many there are.
    std::string firstLine() const { return err.substr(0, err.find('\n')); }
    long lines() const;
};

ProgramResult runSurvexa(const ProgramRun& run);

// A small tmpfs mounted on a fresh folder and filled to the last byte, removed with the object.
// `ok()` is false where the test cannot mount (not root, no mount rights): the test skips then.
class FullDisk {
public:
    explicit FullDisk(const std::string& folder, const std::vector<std::string>& subfolders = {});
    ~FullDisk();
    bool ok() const { return m_mounted; }
    const std::string& path() const { return m_folder; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

}  // namespace survexa::testing
