#pragma once
// Script files: one command a line, '#' starts a comment, arguments split on blanks and
// "double quotes" group. The whole script is checked before anything runs.
#include <string>
#include <vector>

#include "platform/printable.h"
#include "platform/result.h"

namespace survexa {

enum class Command { Frames, Wait, Tap, Back, Touch, Drag, Release, Type, Call, Dump, Screenshot, Quit };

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

// Reads and parses a script file ("-": standard input) line by line. A line longer than any
// command is refused as soon as it is read, and so is a script of more lines than a script
// needs; a path that is neither a regular file nor a pipe is refused before reading (line 0 in
// the error: the file itself).
Result<std::vector<ScriptLine>, ScriptError> readScript(const std::string& path);

// A word as an error message quotes it: a long word is cut, so that the message stays one
// short line.
std::string shortened(const std::string& word);

// Splits a line into words: blanks separate, "double quotes" group, '#' outside quotes ends it.
Result<std::vector<std::string>> splitWords(const std::string& line);

}  // namespace survexa
