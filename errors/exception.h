#ifndef JTQ_ERRORS_EXCEPTION_H_
#define JTQ_ERRORS_EXCEPTION_H_

#include <cstdint>

// The one error record of the program: a flag, a message and a number.
// A plain value: copying copies all three fields and destroying one
// releases nothing. The same type, default-made, is the `status` of the
// script, the mode, each category and each alignment; there only `raised`
// ever changes, from 0 to 1 at the owner's first failure.
class jtqException {
 public:
  // "unspecified error", code 0, not raised: the state of every `status`.
  constexpr jtqException() : message("unspecified error"), code(0), raised(0) {}

  // An error with its text and number, not raised. `message` must point at
  // text that outlives the record (in practice a string literal).
  constexpr jtqException(const char* text, std::int32_t number)
      : message(text), code(number), raised(0) {}

  // The pointer first and the flag last, so that the three fit in 16 bytes:
  // every category and alignment record holds one.
  const char* message;  // never owned, never freed
  std::int32_t code;    // printed in decimal
  std::uint8_t raised;  // 0 or 1
};
static_assert(sizeof(jtqException) <= 16, "an error record is a pointer and two small numbers");

#endif  // JTQ_ERRORS_EXCEPTION_H_
