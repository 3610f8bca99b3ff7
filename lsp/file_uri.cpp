/*
 * Converts between "file:" URIs and paths, and builds the URI of a neighbouring file. Reading
 * decodes and returns an empty string for whatever it refuses; writing escapes byte by byte, so
 * UTF-8 text becomes one escape per byte.
 */
#include "lsp/file_uri.h"

#include <cctype>

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Tests for a letter and a colon at `at`; the size check comes first so that both reads stay in
// range.
bool isDriveLetterPath(const std::string& path, std::size_t at) {
  return path.size() >= at + 2 && std::isalpha(static_cast<unsigned char>(path[at])) &&
         path[at + 1] == ':';
}

}  // namespace

std::string pathOfFileUri(const std::string& uri) {
  static const std::string kScheme = "file://";
  if (uri.size() < kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) return {};
  }
  std::size_t start = uri.find('/', kScheme.size());
  if (start == std::string::npos) return {};
  const std::string authority = uri.substr(kScheme.size(), start - kScheme.size());
  if (!authority.empty() && authority != "localhost") return {};
  std::string path;
  for (std::size_t i = start; i < uri.size(); ++i) {
    // Tested on the raw byte, before decoding, so "%23" puts a "#" in the path while a bare "#"
    // ends it.
    if (uri[i] == '?' || uri[i] == '#') break;
    if (uri[i] != '%') {
      if (static_cast<unsigned char>(uri[i]) < 0x20 || uri[i] == 0x7f) return {};
      path += uri[i];
      continue;
    }
    const int high = i + 2 < uri.size() ? hexValue(uri[i + 1]) : -1;
    const int low = i + 2 < uri.size() ? hexValue(uri[i + 2]) : -1;
    if (high < 0 || low < 0) return {};
    // A control byte (NUL above all, which would cut the name short where
    // the system reads it) names no file that an editor shows.
    if (high * 16 + low < 0x20 || high * 16 + low == 0x7f) return {};
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Done after decoding, so "/c%3A/x" also loses its slash and becomes "c:/x".
  if (isDriveLetterPath(path, 1)) path.erase(0, 1);
  return path;
}

namespace {

// `path` escaped for a URI, from byte `from` on (the colon of a drive
// letter at byte 1 kept).
void appendEscaped(std::string& uri, const std::string& path, std::size_t from, bool drive) {
  static const char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = from; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += static_cast<char>(c);
    } else if (c == '\\') {
      uri += '/';
    } else if (c == ':' && drive && i == 1) {
      uri += ':';
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
}

}  // namespace

std::string fileUriOfPath(const std::string& path) {
  std::string uri = "file://";
  const bool drive = isDriveLetterPath(path, 0);
  // "C:/x" has no leading slash of its own, and without this one "C:" would stand where the
  // authority goes.
  if (drive) uri += '/';
  appendEscaped(uri, path, 0, drive);
  return uri;
}

std::string fileUriBeside(const std::string& uri, const std::string& name) {
  const std::size_t end = uri.find_first_of("?#");
  // The search starts before any query or fragment, so a slash inside "?a/b" is not taken for the
  // end of the folder.
  const std::size_t slash = uri.rfind('/', end == std::string::npos ? end : end - 1);
  std::string beside = uri.substr(0, slash == std::string::npos ? 0 : slash + 1);
  // With `drive` false, a colon in the name is escaped wherever it stands.
  appendEscaped(beside, name, 0, false);
  return beside;
}
