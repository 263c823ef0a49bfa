// The one place that picks the coroutine header: <coroutine> where the standard library has it,
// <experimental/coroutine> on older ones (the browser build's library).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
