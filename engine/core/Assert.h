#pragma once

// ENGINE_ASSERT(condition, message): an invariant the code relies on. In debug, sanitizer and fuzz builds
// (SWINGRUN_ASSERTS) a false condition writes the file, the line, the condition and the message to
// standard error and to the log of the current engine, then aborts; in release builds it is compiled out
// and the condition is not evaluated. `message` is a string literal that says what went wrong.
namespace engine::assert_detail {
[[noreturn]] void Fail(const char* file, int line, const char* condition, const char* message);
}  // namespace engine::assert_detail

#ifdef SWINGRUN_ASSERTS
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::assert_detail::Fail(__FILE__, __LINE__, #condition, message))
#else
#define ENGINE_ASSERT(condition, message) static_cast<void>(0)
#endif
