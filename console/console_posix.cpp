// The console on a POSIX terminal. A cursor move is the VT100 sequence
// ESC [ row+1 ; column+1 H written into the same stream as all text, so text
// and moves can never change order. std::cout is given a buffer of our own
// that reaches the terminal only at explicit flushes (line ends of report
// lines, every wait, the key read), so a run stopped by a signal never
// leaves half an escape sequence behind: while a flush is being written,
// the signals that end the run are held back until it is complete.
// When standard output is a terminal, the first drawing starts on a clean
// screen and the end leaves the cursor at the start of the row below
// everything drawn; through a pipe neither is written.
//
// The key read takes one byte from the controlling terminal, which from
// beginKeyInput() on is in non-canonical mode without echo (signals stay
// on). Its settings are saved first and restored on every way out: normal
// end, fatal end, SIGINT, SIGTERM, SIGHUP and SIGQUIT, and SIGPIPE when the
// reader of the output goes away (restore, then re-raise). At a normal or
// fatal end the keys typed and not read are discarded with the restore.
// Ctrl-Z gives the shell its terminal settings back while the run is
// stopped; when it continues, the keys are unechoed again.
// Without a terminal the key read takes one byte of standard input and
// returns at once at its end.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "console/console.h"

namespace {

// Written to only by beginKeyInput() and endSession(), read by the signal
// handler, which may run at any moment in between.
volatile sig_atomic_t savedTerminalValid = 0;
int terminalFd = -1;
struct termios savedTerminal;
struct termios keyTerminal;  // the settings of the key read

const int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int kRestoredSignalCount = sizeof kRestoredSignals / sizeof kRestoredSignals[0];
struct sigaction savedActions[kRestoredSignalCount];
struct sigaction savedStopAction;

void onStopSignal(int);

void restoreTerminal() {
  if (savedTerminalValid) tcsetattr(terminalFd, TCSANOW, &savedTerminal);
}

// Async-signal-safe: puts the terminal back, then lets the signal do what it
// would have done.
void onFatalSignal(int signalNumber) {
  restoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void catchStops() {
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

// Async-signal-safe: stops the run with the terminal as it was found, and
// on continuing takes up the key read's settings again.
void onStopSignal(int) {
  const int savedErrno = errno;
  restoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued.
  catchStops();
  if (savedTerminalValid) tcsetattr(terminalFd, TCSANOW, &keyTerminal);
  errno = savedErrno;
}

// Holds all output until a flush and then hands it to the terminal whole.
// It also follows the cursor's row, so that the end of the session can
// leave the cursor below everything drawn.
class jtqTerminalBuffer : public std::streambuf {
 public:
  void noteCursorRow(int row) {
    currentRow = row;
    if (row > lowestRow) lowestRow = row;
    moved = true;
  }
  bool cursorMoved() const { return moved; }
  int lowestRowReached() const { return lowestRow; }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) append(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    pending.append(text, static_cast<std::size_t>(n));
    for (std::streamsize i = 0; i < n; ++i) {
      if (text[i] == '\n') noteLineEnd();
    }
    return n;
  }
  int sync() override {
    // A terminal that is slow to read makes write() block part way; a
    // signal then would cut the output wherever the terminal stopped taking
    // it, perhaps inside an escape sequence. The signals that end the run
    // wait until the whole buffer is written.
    sigset_t fatal;
    sigset_t previous;
    sigemptyset(&fatal);
    for (const int number : kRestoredSignals) sigaddset(&fatal, number);
    sigprocmask(SIG_BLOCK, &fatal, &previous);
    std::size_t done = 0;
    while (done < pending.size()) {
      const ssize_t n = ::write(STDOUT_FILENO, pending.data() + done, pending.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the reader is gone; drop what cannot be written
      done += static_cast<std::size_t>(n);
    }
    pending.clear();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return 0;
  }

 private:
  void append(char c) {
    pending.push_back(c);
    if (c == '\n') noteLineEnd();
  }
  void noteLineEnd() {
    ++currentRow;
    if (currentRow > lowestRow) lowestRow = currentRow;
  }

  std::string pending;
  int currentRow = 0;
  int lowestRow = 0;
  bool moved = false;
};

class jtqPosixConsole : public jtqConsoleDevice {
 public:
  jtqPosixConsole()
      : start(std::chrono::steady_clock::now()),
        outputIsTerminal(isatty(STDOUT_FILENO) == 1),
        originalBuffer(std::cout.rdbuf(&buffer)) {}

  ~jtqPosixConsole() override {
    endSession();
    std::cout.rdbuf(originalBuffer);
  }

  void moveCursor(int row, int column) override {
    if (!buffer.cursorMoved() && outputIsTerminal) {
      // The drawing starts on a clean screen, as in a fresh console window.
      std::cout << "\x1b[H\x1b[2J";
    }
    std::cout << "\x1b[" << static_cast<long long>(row) + 1 << ';'
              << static_cast<long long>(column) + 1 << 'H';
    buffer.noteCursorRow(row);
  }

  int readClock() override {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

  void flush() override { std::cout.flush(); }

  void beginKeyInput() override {
    if (terminalFd >= 0) return;
    terminalFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminalFd < 0) return;
    if (tcgetattr(terminalFd, &savedTerminal) != 0) return;
    savedTerminalValid = 1;

    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kRestoredSignalCount; ++i) sigaction(kRestoredSignals[i], &action, &savedActions[i]);

    // A stop signal that the run was started ignoring stays ignored.
    sigaction(SIGTSTP, nullptr, &savedStopAction);
    if (savedStopAction.sa_handler != SIG_IGN) catchStops();

    keyTerminal = savedTerminal;
    keyTerminal.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keyTerminal.c_cc[VMIN] = 1;
    keyTerminal.c_cc[VTIME] = 0;
    tcsetattr(terminalFd, TCSANOW, &keyTerminal);
  }

  int readKey() override {
    if (terminalFd < 0) {
      const int c = std::cin.get();
      return c == std::char_traits<char>::eof() ? -1 : c;
    }
    unsigned char key = 0;
    for (;;) {
      const ssize_t n = ::read(terminalFd, &key, 1);
      if (n == 1) return key;
      if (n < 0 && errno == EINTR) continue;
      return -1;
    }
  }

  void endSession() override {
    if (ended) return;
    ended = true;
    if (buffer.cursorMoved() && outputIsTerminal) {
      // Below everything drawn, so that the shell's prompt overwrites none.
      // Through a pipe the output ends with the program's own bytes.
      std::cout << "\x1b[" << buffer.lowestRowReached() + 2 << ";1H";
    }
    std::cout.flush();
    if (terminalFd < 0) return;
    if (savedTerminalValid) {
      // Keys typed ahead and not read are discarded, so none reaches the
      // shell (where an Enter among them would run a command).
      tcsetattr(terminalFd, TCSAFLUSH, &savedTerminal);
      savedTerminalValid = 0;
      for (int i = 0; i < kRestoredSignalCount; ++i) sigaction(kRestoredSignals[i], &savedActions[i], nullptr);
      sigaction(SIGTSTP, &savedStopAction, nullptr);
    }
    ::close(terminalFd);
    terminalFd = -1;
  }

 private:
  const std::chrono::steady_clock::time_point start;
  const bool outputIsTerminal;
  bool ended = false;
  jtqTerminalBuffer buffer;
  std::streambuf* const originalBuffer;
};

}  // namespace

jtqConsoleDevice& platformConsoleDevice() {
  static jtqPosixConsole console;
  return console;
}
