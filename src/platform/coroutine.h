#pragma once
// The coroutine support the engine's timed routines use. emscripten's C++ library still keeps it
// under std::experimental; the names the routines need are brought into std there, so that the
// same sources build against every library.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
