#ifndef JTQ_TESTS_SUPPORT_CAPTURED_CONSOLE_H_
#define JTQ_TESTS_SUPPORT_CAPTURED_CONSOLE_H_

#include <string>
#include <vector>

#include "console/console.h"

// A console in memory, for tests, fuzzing and benchmarks: a screen of
// character cells that the console's output (writeOutput) writes into at
// the cursor, a clock that only moves when it is read, and a queue of
// keys. While one exists it is the console device, and so takes all of
// standard output's text; destroying it gives the platform's back. Only
// one may exist at a time.
class jtqCapturedConsole : public jtqConsoleDevice {
 public:
  jtqCapturedConsole();
  ~jtqCapturedConsole() override;
  jtqCapturedConsole(const jtqCapturedConsole&) = delete;
  jtqCapturedConsole& operator=(const jtqCapturedConsole&) = delete;

  // The screen: rows grow as text reaches them; a cell never written is a
  // blank. A line end moves to column 0 of the next row, as on a console.
  using Screen = std::vector<std::string>;
  const Screen& screen() const { return cells; }
  // Row `row` as text, blanks at its end removed.
  std::string row(int row) const;
  // Row `row` from `column` for `width` cells, blanks kept.
  std::string cellsAt(int row, int column, int width) const;
  int cursorRow() const { return curRow; }
  int cursorColumn() const { return curColumn; }

  // Every character written, in order, cursor moves left out.
  const std::string& output() const { return written; }

  // The screen as it stood at each flush (each wait and each key read),
  // kept while `keepFrames` is true.
  const std::vector<Screen>& frames() const { return snapshots; }
  bool keepFrames = true;

  // How many times the cursor was moved.
  int cursorMoves() const { return moves; }

  // The clock: each reading returns `clockNow` and then adds `clockStep`,
  // wrapping past the largest int as the platform's clock does.
  int clockNow = 0;
  int clockStep = 1;
  long long clockReadings = 0;

  // Keys handed out by readKey, first to last; -1 once they are used up.
  std::string keys;

  // jtqConsoleDevice; the text lands at once, character by character;
  // sendOut, beginKeyInput and endSession do nothing.
  void moveCursor(int row, int column) override;
  void write(const char* text, std::size_t size) override;
  int readClock() override;
  void flush() override;
  void beginKeyInput() override {}
  int readKey() override;
  void endSession() override {}

 private:
  // Writes one character of the output at the cursor.
  void put(char c);

  Screen cells;
  int curRow = 0;
  int curColumn = 0;
  std::string written;
  std::vector<Screen> snapshots;
  int moves = 0;
};

// `width` cells of `screen` from (row, column), blanks kept; a cell never
// written reads as a blank. For frames() as cellsAt is for the screen.
std::string cellsOf(const jtqCapturedConsole::Screen& screen, int row, int column, int width);

#endif  // JTQ_TESTS_SUPPORT_CAPTURED_CONSOLE_H_
