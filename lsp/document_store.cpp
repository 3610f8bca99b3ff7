/*
 * Keeps the documents open in the editor in a map by URI, and finds the open mode source and
 * scripts of a folder. Opening derives the path from the URI, and the folder queries work out each
 * path's folder afresh. Opening and changing both mark a document stale; nothing here clears the
 * mark. Pointers handed out lead into the map, so they end when their document is closed.
 */
#include "lsp/document_store.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "errors/constants.h"
#include "lsp/file_uri.h"

bool isModeSourcePath(const std::string& path) {
  return !path.empty() && std::filesystem::path(path).filename() == kModeSourceFile;
}

// Folders are compared as plain strings, so callers should pass the queries below a result of this
// function. On POSIX "/a/b/../c/x.jtq" gives "/a/c".
std::string documentFolder(const std::string& path) {
  if (path.empty()) {
    std::error_code error;
    // With an error_code a failure does not throw; the folder is then an empty string.
    return std::filesystem::current_path(error).lexically_normal().string();
  }
  return std::filesystem::path(path).parent_path().lexically_normal().string();
}

jtqDocument& jtqDocumentStore::open(const std::string& uri,
                                    std::shared_ptr<const std::string> text, std::int64_t version) {
  // Reuses the entry when the URI is already open, so earlier pointers to it stay valid and see
  // the new text.
  jtqDocument& document = documents[uri];
  document.uri = uri;
  document.path = pathOfFileUri(uri);
  document.text = std::move(text);
  document.version = version;
  document.stale = true;
  return document;
}

jtqDocument* jtqDocumentStore::change(const std::string& uri,
                                      std::shared_ptr<const std::string> text,
                                      std::int64_t version) {
  jtqDocument* document = find(uri);
  if (document == nullptr) return nullptr;
  document->text = std::move(text);
  document->version = version;
  document->stale = true;
  return document;
}

void jtqDocumentStore::close(const std::string& uri) { documents.erase(uri); }

jtqDocument* jtqDocumentStore::find(const std::string& uri) {
  const auto found = documents.find(uri);
  return found == documents.end() ? nullptr : &found->second;
}

const jtqDocument* jtqDocumentStore::modeSourceIn(const std::string& folder) const {
  for (const auto& [uri, document] : documents) {
    // If two URIs spell the same file, the first in URI order wins.
    if (isModeSourcePath(document.path) && documentFolder(document.path) == folder) return &document;
  }
  return nullptr;
}

std::vector<jtqDocument*> jtqDocumentStore::scriptsIn(const std::string& folder) {
  std::vector<jtqDocument*> scripts;
  for (auto& [uri, document] : documents) {
    // A document of no file has an empty path, so it counts as a script of the working directory.
    if (!isModeSourcePath(document.path) && documentFolder(document.path) == folder) {
      scripts.push_back(&document);
    }
  }
  return scripts;
}

std::vector<jtqDocument*> jtqDocumentStore::all() {
  std::vector<jtqDocument*> every;
  for (auto& [uri, document] : documents) every.push_back(&document);
  return every;
}
