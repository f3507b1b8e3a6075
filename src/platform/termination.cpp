#include "platform/termination.h"

#include <signal.h>

#include <initializer_list>

namespace survexa {
namespace {

volatile sig_atomic_t g_signal = 0;

void note(int signal) { g_signal = signal; }

}  // namespace

void catchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns with EINTR
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

int terminationSignal() { return g_signal; }

}  // namespace survexa
