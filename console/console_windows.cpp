// The console on Windows: the console API moves the cursor, the C runtime's
// clock (1000 ticks a second there) paces the run, and _getch reads the key
// without echo. Output is held in a buffer of our own and written to
// descriptor 1 with the C runtime's _write (which translates line ends and
// writes to a console as a stream of the C runtime would), sent out before
// every cursor move so that text lands where it was meant to.
//
// When standard output is a console, the screen behaves as on a POSIX
// terminal: the first drawing starts on a clean screen (the whole screen
// buffer blanked and its window at the top, as in a fresh console window),
// and the end of the session leaves the cursor at column 0 of the row below
// everything drawn, so the shell's prompt stands on a line of its own. From
// the start of key input the console's input neither echoes nor edits lines
// (a console may otherwise echo keys typed during playback, wherever the
// cursor stands), and its mode is put back on every way out: at the end,
// and, through a console control handler, at Ctrl-C, Ctrl-Break, the
// console's closing, logoff and shutdown, after which the process ends as
// it would have without the handler. Keys typed and not read are discarded
// at the end, so none reaches the shell.
// Through a pipe or a file none of this touches the output.
//
// Output that standard output refuses (a full disk, a handle that is
// absent or closed) makes the flush throw jtqOutputFailure; a pipe whose
// reader went away only drops what is written to it.
#include <conio.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "console/console.h"
#include "console/standard_descriptors.h"

namespace {

// Standard output's text until it is sent out. A write that the C runtime
// refuses is remembered, and from then on nothing more is written; a
// reader that went away (EPIPE) only drops what is written.
class jtqHeldOutput {
 public:
  // A bound on what is held between two sends, which only a long run of
  // report lines without a move could reach.
  static constexpr std::size_t kHeldBytes = 64 * 1024;

  // Takes one piece. Never throws: text that cannot be held for want of
  // memory is reported by throwIfFailed().
  void put(const char* text, std::size_t n) {
    if (refused()) return;
    try {
      pending.append(text, n);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      return;
    }
    if (pending.size() >= kHeldBytes) sendOut();
  }

  // Writes what is held and empties the buffer.
  void sendOut() {
    if (refused()) return;
    const int error = writeDescriptor(kStandardOutputDescriptor, pending.data(), pending.size());
    pending.clear();
    if (error == EPIPE) {
      readerGone = true;
    } else if (error != 0) {
      writeError = error;
    }
  }

  // Throws jtqOutputFailure for a write that standard output refused, at
  // this send or before, and std::bad_alloc for output that could not be
  // held.
  void throwIfFailed() const {
    if (outOfMemory) throw std::bad_alloc();
    if (writeError != 0) throw jtqOutputFailure(std::strerror(writeError));
  }

 private:
  bool refused() const { return outOfMemory || writeError != 0 || readerGone; }

  std::string pending;
  int writeError = 0;
  bool outOfMemory = false;
  bool readerGone = false;
};

bool isConsole(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return GetConsoleScreenBufferInfo(handle, &info) != 0;
}

// Blanks every cell of the screen buffer with its current colours and puts
// the window at the buffer's top, keeping its size.
void cleanScreen(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD origin = {0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(output, ' ', cells, origin, &done);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, origin, &done);
  SMALL_RECT window = info.srWindow;
  window.Bottom = static_cast<SHORT>(window.Bottom - window.Top);
  window.Top = 0;
  window.Right = static_cast<SHORT>(window.Right - window.Left);
  window.Left = 0;
  SetConsoleWindowInfo(output, TRUE, &window);
}

// The console's own input, whichever way standard input goes (_getch reads
// the console itself); INVALID_HANDLE_VALUE without a console. The caller
// closes it.
HANDLE openConsoleInput() {
  return CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// Drops the key events waiting in the console's input.
void discardTypeAhead() {
  HANDLE input = openConsoleInput();
  if (input == INVALID_HANDLE_VALUE) return;
  FlushConsoleInputBuffer(input);
  CloseHandle(input);
}

// The console input's mode before the key read changed it, for the
// control handler, which runs on a thread of its own at any moment.
std::atomic<bool> modeToRestore{false};
std::atomic<DWORD> modeBefore{0};

// Puts the console's input mode back, when it was changed.
void restoreSavedInputMode() {
  if (!modeToRestore.load()) return;
  HANDLE input = openConsoleInput();
  if (input == INVALID_HANDLE_VALUE) return;
  SetConsoleMode(input, modeBefore.load());
  CloseHandle(input);
}

// Ctrl-C, Ctrl-Break, close, logoff and shutdown: the console as it was
// found, then the next handler (in the end the system's, which ends the
// process as it would have without this one).
BOOL WINAPI onConsoleControl(DWORD) {
  restoreSavedInputMode();
  return FALSE;
}

class jtqWindowsConsole : public jtqConsoleDevice {
 public:
  jtqWindowsConsole() : outputIsConsole(isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {}

  ~jtqWindowsConsole() override { endSession(); }

  void moveCursor(int row, int column) override {
    flush();
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!moved && outputIsConsole) cleanScreen(output);
    moved = true;
    if (row > lowestRow) lowestRow = row;
    COORD position;
    position.X = static_cast<SHORT>(column);
    position.Y = static_cast<SHORT>(row);
    SetConsoleCursorPosition(output, position);
  }

  void write(const char* text, std::size_t size) override { output.put(text, size); }

  void sendOut() override { output.sendOut(); }

  bool showsOnTerminal() const override { return outputIsConsole; }

  // The console's output code page: UTF-8 (65001), or a code page whose
  // bytes above 127 are all characters.
  jtqCharset terminalCharset() const override {
    return GetConsoleOutputCP() == CP_UTF8 ? jtqCharset::Utf8 : jtqCharset::CodePage;
  }

  int readClock() override { return static_cast<int>(std::clock()); }

  void flush() override {
    output.sendOut();
    output.throwIfFailed();
  }

  void beginKeyInput() override {
    if (inputModeSaved) return;
    HANDLE input = openConsoleInput();
    if (input == INVALID_HANDLE_VALUE) return;
    if (GetConsoleMode(input, &savedInputMode) != 0) {
      inputModeSaved = true;
      modeBefore.store(savedInputMode);
      modeToRestore.store(true);
      SetConsoleCtrlHandler(onConsoleControl, TRUE);
      SetConsoleMode(input, savedInputMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT));
    }
    // A console that stands in a terminal of its own (wine's) takes over
    // that terminal's keys, with its echo, only at the first look at its
    // input; until then the terminal would echo keys typed during playback.
    // Looking takes no key.
    INPUT_RECORD record;
    DWORD waiting = 0;
    PeekConsoleInputA(input, &record, 1, &waiting);
    CloseHandle(input);
  }

  int readKey() override {
    const int key = _getch();
    // Function and arrow keys arrive as two codes; one press is one key.
    if (key == 0 || key == 0xE0) return _getch();
    return key;
  }

  void endSession() override {
    output.sendOut();
    if (ended) return;
    ended = true;
    if (moved && outputIsConsole) leaveCursorBelowDrawing();
    restoreInputMode();
    discardTypeAhead();
  }

 private:
  void restoreInputMode() {
    if (!inputModeSaved) return;
    restoreSavedInputMode();
    modeToRestore.store(false);
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
  }

  // Column 0 of the row below the lowest row that a move or text reached.
  void leaveCursorBelowDrawing() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    int lowest = lowestRow;
    if (GetConsoleScreenBufferInfo(output, &info) != 0 && info.dwCursorPosition.Y > lowest) {
      lowest = info.dwCursorPosition.Y;
    }
    COORD position;
    position.X = 0;
    position.Y = static_cast<SHORT>(lowest + 1);
    SetConsoleCursorPosition(output, position);
  }

  jtqHeldOutput output;
  const bool outputIsConsole;
  bool moved = false;
  bool ended = false;
  int lowestRow = 0;
  bool inputModeSaved = false;
  DWORD savedInputMode = 0;
};

}  // namespace

// The C runtime keeps the places of its three standard descriptors, open or
// absent, and a file it opens never takes one of them.
void keepStandardDescriptors() {}

jtqConsoleDevice& platformConsoleDevice() {
  static jtqWindowsConsole console;
  return console;
}
