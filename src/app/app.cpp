#include "app/app.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/driver.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"

namespace survexa {
namespace {

// The script's text, from standard input for "-".
Result<std::string> readScript(const std::string& path) {
    std::ostringstream buffer;
    if (path == "-") {
        buffer << std::cin.rdbuf();
        return buffer.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"cannot read the script " + printable(path)};
    buffer << in.rdbuf();
    return buffer.str();
}

int runHeadless(const Options& options, const std::vector<ScriptLine>& script) {
    Session session(options);
    session.start();
    ScriptDriver driver(session, std::cout);
    if (auto done = driver.run(script); !done) {
        const ScriptError& error = done.error();
        std::fprintf(stderr, "survexa: %s line %d: %s\n", printable(options.script).c_str(), error.line,
                     printable(error.message).c_str());
        return 2;
    }
    session.finish();
    return 0;
}

}  // namespace

int runApp(int argc, char** argv) {
    Options options;
    if (auto code = parseOptions(argc, argv, options)) return *code;

    std::vector<ScriptLine> script;
    if (!options.script.empty()) {
        auto text = readScript(options.script);
        if (!text) {
            std::fprintf(stderr, "survexa: %s\n", text.error().c_str());
            return 2;
        }
        auto parsed = parseScript(text.value());
        if (!parsed) {
            std::fprintf(stderr, "survexa: %s line %d: %s\n", printable(options.script).c_str(), parsed.error().line,
                         printable(parsed.error().message).c_str());
            return 2;
        }
        script = std::move(parsed).value();
    }
    try {
        if (options.monkeyEvents >= 0) return runMonkey(options);
        if (options.mode == Mode::Headless) {
            if (options.demo) {
                std::fprintf(stderr, "survexa: the demo needs a picture: use --offscreen or a window\n");
                return 2;
            }
            return runHeadless(options, script);
        }
#ifdef SURVEXA_HAS_RENDERER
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

}  // namespace survexa
