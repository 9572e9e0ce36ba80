// C++20 coroutine types under their standard names. A standard library that has them only in
// its experimental header (the browser build's) gets them from there; the compiler finds that
// header's traits by itself.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
