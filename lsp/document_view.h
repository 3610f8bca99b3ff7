#ifndef JTQ_LSP_DOCUMENT_VIEW_H_
#define JTQ_LSP_DOCUMENT_VIEW_H_

#include <string>
#include <vector>

#include "lsp/text_layout.h"

// What the answers about one document see of it and of the mode source
// beside it.
struct jtqDocumentView {
  const std::string& text;              // the document's text, as the editor holds it
  bool modeSource;                      // the document is a "standard.jtq"
  const std::string* modeSourceText;    // the mode source beside it (itself, for a
                                        // mode source): the editor's text, else the
                                        // file's; null when there is none
  std::string modeSourceUri;            // its URI
  // The layout of `text` and its words, when the version's model holds
  // them already; null: the answer makes its own.
  const jtqTextLayout* layout = nullptr;
  const std::vector<jtqTextWord>* words = nullptr;
};

#endif  // JTQ_LSP_DOCUMENT_VIEW_H_
