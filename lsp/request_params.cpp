/*
 * Screens what a client sends before the values are used. nestsDeeperThan scans the raw bytes and
 * needs no parsed value, while the other three take parsed JSON and build on one another:
 * checkRange reads both ends through positionOf, which reads each number through countOf. A bad
 * value at any of these levels surfaces as the same jtqBadParams exception.
 */
#include "lsp/request_params.h"

#include <cstring>

bool nestsDeeperThan(const std::string& body, int limit) {
  const char* const data = body.data();
  const std::size_t size = body.size();
  int depth = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '"') {
      // Straight to the quote that ends the string: the one after a run of
      // backslashes of even length (a pair escapes a backslash, one left
      // over escapes the quote). A document's text is most of a body.
      for (;;) {
        const void* quote = std::memchr(data + i + 1, '"', size - i - 1);
        // With no quote left, the rest of the body is string text and can open no further level.
        if (quote == nullptr) return false;
        i = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
        // The backward count stops at the opening quote at the latest, so it cannot run past the
        // start of the data.
        std::size_t backslashes = 0;
        while (data[i - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 0) break;
      }
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // At depth 0 a closer is ignored; a negative depth would let later openers go uncounted.
      --depth;
    }
  }
  return false;
}

std::int64_t countOf(const nlohmann::json& value, const char* what) {
  constexpr std::uint64_t kLargest = 2147483647;
  // The type is tested first because get would convert a negative or fractional number instead of
  // refusing it.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > kLargest) {
    throw jtqBadParams(std::string(what) + " must be an integer from 0 to 2147483647");
  }
  return static_cast<std::int64_t>(value.get<std::uint64_t>());
}

jtqEditorPosition positionOf(const nlohmann::json& position) {
  if (!position.is_object() || !position.contains("line") || !position.contains("character")) {
    throw jtqBadParams("a position needs a line and a character");
  }
  return {countOf(position.at("line"), "a line"),
          countOf(position.at("character"), "a character")};
}

void checkRange(const nlohmann::json& range) {
  if (!range.is_object() || !range.contains("start") || !range.contains("end")) {
    throw jtqBadParams("a range needs a start and an end");
  }
  const jtqEditorPosition start = positionOf(range.at("start"));
  const jtqEditorPosition end = positionOf(range.at("end"));
  if (start.line > end.line || (start.line == end.line && start.character > end.character)) {
    throw jtqBadParams("a range must not end before its start");
  }
}
