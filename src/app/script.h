#pragma once
// Script files: one command a line, '#' starts a comment, arguments split on blanks and
// "double quotes" group. The whole script is checked before anything runs.
#include <string>
#include <vector>

#include "platform/result.h"

namespace survexa {

enum class Command { Frames, Wait, Tap, Back, Touch, Drag, Release, Call, Dump, Screenshot, Quit };

struct ScriptLine {
    int line = 0;  // 1-based line number in the file
    Command command = Command::Frames;
    std::vector<std::string> words;  // the arguments as written
    double a = 0, b = 0;             // numeric arguments
    long count = 1;                  // frames
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses the text: its lines, or the first bad line and what is wrong with it.
Result<std::vector<ScriptLine>, ScriptError> parseScript(const std::string& text);

// The text with control characters written as \xNN, for messages that quote a script: what a
// script says never reaches a terminal as control codes.
std::string printable(const std::string& text);

// Splits a line into words: blanks separate, "double quotes" group, '#' outside quotes ends it.
Result<std::vector<std::string>> splitWords(const std::string& line);

}  // namespace survexa
