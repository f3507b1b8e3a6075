#include "app/app.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/driver.h"
#include "app/grading.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "field_practice/assignment.h"

namespace survexa {
namespace {

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        text = buffer.str();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

int runHeadless(const Options& options, const std::vector<ScriptLine>& script) {
    Session session(options);
    session.start();
    ScriptDriver driver(session, std::cout);
    ScriptError error;
    if (!driver.run(script, error)) {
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

    if (!options.grade.empty()) return runGrading(options);
    if (!options.pack.empty()) {
        Result<assignments::Pack> pack = assignments::readPack(options.pack);
        if (!pack) {
            std::fprintf(stderr, "survexa: the pack %s is refused: %s\n", printable(options.pack).c_str(),
                         printable(pack.error()).c_str());
            return 2;
        }
        field::assignment() = {};
        field::assignment().pack = std::move(pack).value();
    }

    std::vector<ScriptLine> script;
    if (!options.script.empty()) {
        std::string text;
        if (!readScript(options.script, text)) {
            std::fprintf(stderr, "survexa: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        auto parsed = parseScript(text);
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
        if (!hasRenderer()) {
            std::fprintf(stderr, "survexa: this build has no renderer; use --headless\n");
            return 2;
        }
        return runRendered(options, options.script.empty() ? nullptr : &script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "survexa: internal error: %s\n", e.what());
        return 1;
    }
}

}  // namespace survexa
