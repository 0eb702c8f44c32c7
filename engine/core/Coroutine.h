#pragma once
// The C++20 coroutine library under its standard names in std. The libc++ that the WebAssembly
// build uses has it only in the older std::experimental form (same types, same behaviour), which
// this brings into std; every other standard library used here has <coroutine> itself.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
