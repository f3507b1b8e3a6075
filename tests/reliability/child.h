#pragma once
// Runs a piece of a test in a forked child process, for what a test process must not do to
// itself: change its user, lower its file size limit, be killed. The child's answer (empty for
// success, else what went wrong) comes back through a pipe.
#include <functional>
#include <string>

namespace survexa::testing {

// The unprivileged user a child switches to (nobody), for checks that file permissions hold.
constexpr unsigned kUnprivilegedUser = 65534;

// Runs `body` in a child; with `asUser` set the child first becomes that user. Returns the
// body's answer, or a description of how the child ended otherwise.
std::string inChild(const std::function<std::string()>& body, bool asUnprivilegedUser = false);

}  // namespace survexa::testing
