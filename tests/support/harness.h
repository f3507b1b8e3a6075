#pragma once
// Test support: run scripts against the real scenes, in process (fast) or as the real program
// (for exit codes and files), and read the snapshots.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"

namespace survexa::testing {

using Json = nlohmann::json;

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/survexa-test-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// An app session driven in process. Snapshots come back as JSON.
class App {
public:
    explicit App(const std::string& prefsPath, bool android = true, double dt = 1.0 / 60.0) {
        m_options.mode = Mode::Headless;
        m_options.prefs = prefsPath;
        m_options.android = android;
        m_options.dt = dt;
        m_session = std::make_unique<Session>(m_options);
        m_session->start();
        m_driver = std::make_unique<ScriptDriver>(*m_session, m_out);
    }

    // Runs script text; returns false (with the error) on a bad or failing line.
    bool run(const std::string& script, std::string* error = nullptr) {
        auto lines = parseScript(script);
        auto done = lines ? m_driver->run(lines.value())
                          : Result<void, ScriptError>(Failure<ScriptError>{lines.error()});
        if (!done) {
            if (error) *error = "line " + std::to_string(done.error().line) + ": " + done.error().message;
            return false;
        }
        return true;
    }
    // Runs the script and returns the snapshot of a final `dump`.
    Json state(const std::string& script = {}) {
        std::string error;
        if (!run(script + "\ndump\n", &error)) return Json{{"error", error}};
        return lastSnapshot();
    }
    Json lastSnapshot() {
        std::string all = m_out.str();
        m_out.str({});
        std::istringstream lines(all);
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return last.empty() ? Json() : Json::parse(last);
    }
    Session& session() { return *m_session; }
    Engine& engine() { return m_session->engine(); }
    ScriptDriver& driver() { return *m_driver; }
    void finish() { m_session->finish(); }

private:
    Options m_options;
    std::ostringstream m_out;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScriptDriver> m_driver;
};

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<Json> snapshots() const {
        std::vector<Json> all;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '{') all.push_back(Json::parse(line));
        return all;
    }
};

// The program sits beside the test executables in the build's bin folder.
inline std::string survexaBinary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "survexa").string();
}

// Runs the real program with arguments; the script (if any) goes in through a file. A `launcher`
// (a shell command such as "xvfb-run -a") starts the program when one is given.
inline ProcessResult runProgram(const std::vector<std::string>& args, const std::string& script = {},
                                const std::string& launcher = {}) {
    TempDir dir;
    std::vector<std::string> all{survexaBinary()};
    all.insert(all.end(), args.begin(), args.end());
    if (!script.empty()) {
        writeFile(dir.file("script.txt"), script);
        all.push_back("--script");
        all.push_back(dir.file("script.txt"));
    }
    std::string command = launcher.empty() ? "" : launcher + " ";
    for (const auto& a : all) {
        command += "'";
        for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' ";
    }
    command += ">" + dir.file("out") + " 2>" + dir.file("err");
    int status = std::system(command.c_str());
    ProcessResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir.file("out"));
    r.err = readFile(dir.file("err"));
    return r;
}

}  // namespace survexa::testing
