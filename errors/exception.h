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
  constexpr jtqException() : raised(0), message("unspecified error"), code(0) {}

  // An error with its text and number, not raised. `message` must point at
  // text that outlives the record (in practice a string literal).
  constexpr jtqException(const char* text, std::int32_t number)
      : raised(0), message(text), code(number) {}

  std::uint8_t raised;  // 0 or 1
  const char* message;  // never owned, never freed
  std::int32_t code;    // printed in decimal
};

#endif  // JTQ_ERRORS_EXCEPTION_H_
