#ifndef JTQ_LSP_JSON_TEXT_H_
#define JTQ_LSP_JSON_TEXT_H_

#include <cstdint>
#include <string>

// JSON written as text, straight into a string, for the server's large
// answers (a diagnostic for each of a quarter million findings): no tree
// of values is built and freed. Each piece is written exactly as
// writeFrame's dump writes the same value, so that an answer reads the
// same byte for byte whichever way it was made.

// Appends `value` as a JSON string: quoted, with '"', '\' and control
// characters escaped as dump escapes them, and invalid UTF-8 replaced by
// U+FFFD as dump replaces it.
void appendJsonString(std::string& out, const std::string& value);

// Appends `value` as a JSON number.
void appendJsonNumber(std::string& out, std::int64_t value);

#endif  // JTQ_LSP_JSON_TEXT_H_
