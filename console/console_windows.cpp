// The console on Windows: the console API moves the cursor, the C runtime's
// clock (1000 ticks a second there) paces the run, and _getch reads the key
// without echo. Output goes through std::cout, flushed before every cursor
// move so that text lands where it was meant to.
#include <conio.h>
#include <windows.h>

#include <ctime>
#include <iostream>

#include "console/console.h"

namespace {

class jtqWindowsConsole : public jtqConsoleDevice {
 public:
  void moveCursor(int row, int column) override {
    std::cout.flush();
    COORD position;
    position.X = static_cast<SHORT>(column);
    position.Y = static_cast<SHORT>(row);
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), position);
  }

  int readClock() override { return static_cast<int>(std::clock()); }

  void flush() override { std::cout.flush(); }

  void beginKeyInput() override {}

  int readKey() override {
    const int key = _getch();
    // Function and arrow keys arrive as two codes; one press is one key.
    if (key == 0 || key == 0xE0) return _getch();
    return key;
  }

  void endSession() override { std::cout.flush(); }
};

}  // namespace

jtqConsoleDevice& platformConsoleDevice() {
  static jtqWindowsConsole console;
  return console;
}
