#ifndef JTQ_LSP_REQUEST_PARAMS_H_
#define JTQ_LSP_REQUEST_PARAMS_H_

// What the server takes from a client's message, checked before use: a
// message that nests too deep, a number that is no count, a range that is
// none are refused rather than trusted.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/text_layout.h"

// Parameters that are not what the method needs; the server answers the
// request with InvalidParams and what() as its detail.
class jtqBadParams : public std::invalid_argument {
 public:
  explicit jtqBadParams(const std::string& what) : std::invalid_argument(what) {}
};

// How deep a message may nest its arrays and objects: far below what the
// parser's and the value's recursion could take.
constexpr int kMaxNesting = 64;

// Whether the JSON text `body` opens more than `limit` arrays and objects
// inside one another (brackets inside strings do not count). Looks at each
// byte once and allocates nothing, so it is safe before parsing.
bool nestsDeeperThan(const std::string& body, int limit);

// The count that `value` holds: a non-negative integer no larger than
// 2^31 - 1, as a line, a character or a version is. Throws jtqBadParams
// for anything else (a float, a negative number, a larger one, no number).
std::int64_t countOf(const nlohmann::json& value, const char* what);

// The Position {"line": L, "character": C} that `position` holds; throws
// jtqBadParams when it is none.
jtqEditorPosition positionOf(const nlohmann::json& position);

// Throws jtqBadParams unless `range` is a Range whose start does not come
// after its end.
void checkRange(const nlohmann::json& range);

#endif  // JTQ_LSP_REQUEST_PARAMS_H_
