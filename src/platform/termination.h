#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT) end a run as the
// learner's quit does, in every mode: a handler notes the signal, the run loops see it as a quit
// and the run saves what it changed. Caught before any library installs handlers of its own (a
// handler that is not the default is left alone by SDL), and without restarting interrupted
// reads, so that a run waiting on its standard input ends too.
namespace survexa {

void catchTerminationSignals();
// The signal caught, or 0.
int terminationSignal();

}  // namespace survexa
