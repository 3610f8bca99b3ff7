#ifndef JTQ_MODE_MODE_H_
#define JTQ_MODE_MODE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/grouping_kind.h"
#include "text/text_source.h"
#include "text/word_stream.h"

// The mode a script's header names, and its definition from the mode source
// "standard.jtq": the ordered kinds of the script's top-level groupings.
//
// The mode source is a file of words holding definitions: "#modedef", a
// name, then kind words up to the next "#modedef" or the end of the file.
// Each operation reports its own failure (its report line sent to
// `reports`, `status` raised, the stream closed) and returns -1; 0 on
// success.
class jtqMode {
 public:
  jtqMode() = default;
  jtqMode(const jtqMode&) = delete;
  jtqMode& operator=(const jtqMode&) = delete;

  // Accepts only the link name "standard" and then sets `sourceFile`, and
  // `source` to the file of that name; anything else is "bad mode source
  // link" (30), both unset.
  int checkSourceLink();

  // The count pass over the mode source `source`: sets `kindCount` to the
  // number of kind words of the last definition of `modeName` that the
  // scan examines. The "#modedef" that ends a counted definition is used
  // up, so a definition right after it is not examined. "mode source bad stream"
  // (11) when the file cannot be opened or a read fails before its end,
  // `kindCount` then unchanged; "incomplete or none found" (31) when no
  // definition with kind words was found.
  int countKinds();

  // The read pass: for every definition of `modeName` it meets, reads
  // exactly `kindCount` kind words into `kinds` from entry 0 on ("cat" is
  // Category, "align" Alignment). `kinds` must hold `kindCount` entries.
  // "invalid data grouping tag" (22) at any other word, the entries before
  // it kept; "mode source bad stream" (11) when the file cannot be opened
  // or a read fails before its end.
  // When the file ends inside a definition the pass ends there and returns
  // 0; the entries not reached keep what they held.
  int readKinds();

  std::string modeName;
  std::string linkName;
  const char* sourceFile = nullptr;  // kModeSourceFile once the link is accepted
  // The text that both passes read: the file `sourceFile` once the link is
  // accepted, or the text that the load was given in its place.
  jtqTextSource source;
  std::int32_t kindCount = 0;
  std::vector<std::int32_t> kinds;   // made and released by the driver
  jtqWordStream input;
  jtqException status;
  // Where the handlers send their report lines; not owned.
  jtqReportSink* reports = &consoleReports();

 private:
  // The handler of all three operations.
  int failed(const jtqException& error);
};

// Releases the kinds array made by the driver.
void releaseKinds(std::vector<std::int32_t>& kinds);

#endif  // JTQ_MODE_MODE_H_
