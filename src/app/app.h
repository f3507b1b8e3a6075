#pragma once
// The program: command line, modes, exit codes (0 done, 2 bad input, 1 internal failure).
namespace survexa {
int runApp(int argc, char** argv);
}
