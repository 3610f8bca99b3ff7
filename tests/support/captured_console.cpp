/*
 * Keeps console output in memory by acting as the console device from construction to destruction.
 * Text passes through one character routine that logs it and overwrites the cell at the cursor.
 * Cursor moves change only the position and a counter, so the grid grows when a character lands,
 * not before. Flushes copy the whole grid, while clock and key reads use up values the test sets.
 */
#include "tests/support/captured_console.h"

jtqCapturedConsole::jtqCapturedConsole() { useConsoleDevice(this); }

jtqCapturedConsole::~jtqCapturedConsole() { useConsoleDevice(nullptr); }

void jtqCapturedConsole::write(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) put(text[i]);
}

std::string jtqCapturedConsole::row(int r) const {
  if (r < 0 || static_cast<std::size_t>(r) >= cells.size()) return "";
  std::string text = cells[static_cast<std::size_t>(r)];
  // On an all-blank row the search gives npos, and adding 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string jtqCapturedConsole::cellsAt(int r, int column, int width) const {
  return cellsOf(cells, r, column, width);
}

std::string cellsOf(const jtqCapturedConsole::Screen& screen, int row, int column, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  if (row < 0 || static_cast<std::size_t>(row) >= screen.size()) return text;
  const std::string& line = screen[static_cast<std::size_t>(row)];
  for (int i = 0; i < width; ++i) {
    // A negative column becomes a huge index and reads as a blank: from column -1, width 3 gives a
    // blank, then cells 0 and 1.
    const std::size_t at = static_cast<std::size_t>(column + i);
    if (at < line.size()) text[static_cast<std::size_t>(i)] = line[at];
  }
  return text;
}

void jtqCapturedConsole::put(char c) {
  written.push_back(c);
  if (c == '\n') {
    ++curRow;
    curColumn = 0;
    return;
  }
  if (c == '\r') {
    curColumn = 0;
    return;
  }
  if (cells.size() <= static_cast<std::size_t>(curRow)) {
    cells.resize(static_cast<std::size_t>(curRow) + 1);
  }
  std::string& line = cells[static_cast<std::size_t>(curRow)];
  if (line.size() <= static_cast<std::size_t>(curColumn)) {
    // Writing at column 5 of a 2-cell row fills the gap in columns 2 to 4 with blanks.
    line.resize(static_cast<std::size_t>(curColumn) + 1, ' ');
  }
  line[static_cast<std::size_t>(curColumn)] = c;
  ++curColumn;
}

void jtqCapturedConsole::moveCursor(int r, int column) {
  curRow = r;
  curColumn = column;
  ++moves;
}

int jtqCapturedConsole::readClock() {
  ++clockReadings;
  const int reading = clockNow;
  // Wraps like a platform clock, without signed overflow.
  clockNow = static_cast<int>(static_cast<unsigned int>(clockNow) + static_cast<unsigned int>(clockStep));
  return reading;
}

void jtqCapturedConsole::flush() {
  if (keepFrames) snapshots.push_back(cells);
}

int jtqCapturedConsole::readKey() {
  if (keys.empty()) return -1;
  // Without the unsigned step, a 0xFF byte could come out as -1, the value for no keys left.
  const int key = static_cast<unsigned char>(keys.front());
  keys.erase(0, 1);
  return key;
}
