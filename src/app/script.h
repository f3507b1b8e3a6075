#pragma once
// Script files: one command a line, '#' starts a comment, arguments split on blanks and
// "double quotes" group. The whole script is checked before anything runs.
#include <string>
#include <vector>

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

// Parses the text; on the first bad line fills `error` and returns false.
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, ScriptError& error);

// The text with control characters written as \xNN, for messages that quote a script: what a
// script says never reaches a terminal as control codes.
std::string printable(const std::string& text);

// Splits a line into words: blanks separate, "double quotes" group, '#' outside quotes ends it.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace survexa
