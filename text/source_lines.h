#ifndef JTQ_TEXT_SOURCE_LINES_H_
#define JTQ_TEXT_SOURCE_LINES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_source.h"

// The text of the lines numbered `lines` (from 1, line feeds counted as the
// word places count them) of the text `source`, in the order asked, each
// without its line end and without a carriage return before it. A line
// that the text does not hold, or a file that cannot be read, gives an
// empty text. One pass over the text, up to the highest line asked; a file
// is read as it is stored.
std::vector<std::string> findSourceLines(const jtqTextSource& source,
                                         const std::vector<std::int64_t>& lines);

#endif  // JTQ_TEXT_SOURCE_LINES_H_
