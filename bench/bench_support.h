#pragma once
// What the benchmark programs share: a headless session brought to a given state by a script,
// in a preferences file of its own.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"

namespace survexa::bench {

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/survexa-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        if (m_path != "/tmp") std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A headless app session, driven by script text.
class HeadlessApp {
public:
    HeadlessApp() {
        m_options.mode = Mode::Headless;
        m_options.prefs = m_dir.file("preferences.json");
        m_session = std::make_unique<Session>(m_options);
        m_session->start();
        m_driver = std::make_unique<ScriptDriver>(*m_session, m_out);
    }

    // Runs the script; a failure names the failing line.
    Status run(const std::string& script) {
        auto lines = parseScript(script);
        if (!lines) return Failure{"line " + std::to_string(lines.error().line) + ": " + lines.error().message};
        if (auto done = m_driver->run(lines.value()); !done)
            return Failure{"line " + std::to_string(done.error().line) + ": " + done.error().message};
        return {};
    }

    Session& session() { return *m_session; }
    Engine& engine() { return m_session->engine(); }
    ScriptDriver& driver() { return *m_driver; }

private:
    TempDir m_dir;
    Options m_options;
    std::ostringstream m_out;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScriptDriver> m_driver;
};

}  // namespace survexa::bench
