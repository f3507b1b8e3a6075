#pragma once
// The program: command line, modes, exit codes (0 done, 2 bad input, 1 the run's changes could
// not be saved or an internal failure, 128 + N ended by termination signal N after saving).
namespace survexa {
int runApp(int argc, char** argv);
}
