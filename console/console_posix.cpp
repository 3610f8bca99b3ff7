// The console on a POSIX terminal. A cursor move is the VT100 sequence
// ESC [ row+1 ; column+1 H written into the same stream as all text, so text
// and moves can never change order. All of it is held in a buffer of our
// own that reaches the terminal only at explicit flushes (line ends of
// report lines, the prompt, every wait, the key read), written with
// write(2) on descriptor 1, so a run stopped by a signal never
// leaves half an escape sequence behind: while a flush is being written,
// the signals that end the run are held back until it is complete.
// When standard output is a terminal, the first drawing starts on a clean
// screen and the end leaves the cursor at the start of the row below
// everything drawn; through a pipe neither is written.
//
// The key read takes one byte from the controlling terminal, which from
// beginKeyInput() on is in non-canonical mode without echo (signals stay
// on). Its settings are saved first and restored on every way out: normal
// end, fatal end, and every signal whose own action ends the process:
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM and the like,
// SIGPIPE when the reader of the output goes away, and the crashes (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT ...), which run on a stack of their own
// (restore, then re-raise). A signal the run was started ignoring stays
// ignored. At a normal or
// fatal end the keys typed and not read are discarded with the restore.
// Ctrl-Z gives the shell its terminal settings back while the run is
// stopped; when it continues, the keys are unechoed again.
// Without a terminal the key read takes one byte of standard input, from
// the buffer that the prompt read the script's name from
// (console/standard_input.h), and returns at once at its end.
//
// A write that standard output refuses (other than to a reader that went
// away, which SIGPIPE handles) makes the next flush throw jtqOutputFailure.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>

#include "console/console.h"
#include "console/standard_descriptors.h"
#include "console/standard_input.h"

namespace {

// Written to only by beginKeyInput() and endSession(), read by the signal
// handler, which may run at any moment in between.
volatile sig_atomic_t savedTerminalValid = 0;
int terminalFd = -1;
struct termios savedTerminal;
struct termios keyTerminal;  // the settings of the key read

// Every signal whose own action ends the process. The first ones come from
// outside and wait while a flush is written; the last are the crashes,
// which come from the program's own instruction and so can never wait.
const int kRestoredSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGUSR1,
                                SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF,
                                SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT, SIGSYS,
                                SIGTRAP};
constexpr int kRestoredSignalCount = sizeof kRestoredSignals / sizeof kRestoredSignals[0];
constexpr int kCrashSignalCount = 7;  // SIGSEGV onward
constexpr int kHeldSignalCount = kRestoredSignalCount - kCrashSignalCount;
struct sigaction savedActions[kRestoredSignalCount];
struct sigaction savedStopAction;

// The crash handler's own stack, so that a stack overflow still puts the
// terminal back.
alignas(16) char crashStack[64 * 1024];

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
//
// What it holds is bounded: a piece that begins a cursor move or a
// clearing, arriving when kHeldBytes or more are held, first sends out what
// is held. So a cut never falls inside an escape sequence, and a minute
// that draws more than kHeldBytes costs that much memory, not its whole
// drawing. A write that standard output refuses is remembered and reported
// by throwIfFailed(), at the next flush; so is a piece that could not be
// held for want of memory, after which nothing more is taken.
class jtqTerminalBuffer {
 public:
  // Far above what an ordinary minute draws, which goes out in one write.
  static constexpr std::size_t kHeldBytes = 64 * 1024;

  void noteCursorRow(int row) {
    currentRow = row;
    if (row > lowestRow) lowestRow = row;
    moved = true;
  }
  bool cursorMoved() const { return moved; }
  int lowestRowReached() const { return lowestRow; }

  // Takes one piece of output. Never throws.
  void put(const char* text, std::size_t n) {
    if (refused()) return;
    if (n > 0 && text[0] == '\x1b' && pending.size() >= kHeldBytes) writeOut();
    try {
      pending.append(text, n);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;  // the next flush throws
      return;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (text[i] == '\n') noteLineEnd();
    }
  }

  // Writes what is held and empties the buffer. After a failure, or once
  // memory ran out, the output is refused: nothing more is taken or
  // written.
  void sendOut() {
    if (refused()) return;
    writeOut();
    failed = writeError != 0;
  }

  // Throws what went wrong since the buffer was made: jtqOutputFailure for
  // a write that standard output refused, std::bad_alloc for output that
  // could not be held. Stays failed: every later call throws again.
  void throwIfFailed() const {
    if (outOfMemory) throw std::bad_alloc();
    if (writeError != 0) throw jtqOutputFailure(std::strerror(writeError));
  }

 private:
  bool refused() const { return failed || outOfMemory; }

  // Writes what is held and empties the buffer.
  void writeOut() {
    // A terminal that is slow to read makes write() block part way; a
    // signal then would cut the output wherever the terminal stopped taking
    // it, perhaps inside an escape sequence. The signals that end the run
    // wait until the whole buffer is written.
    sigset_t fatal;
    sigset_t previous;
    sigemptyset(&fatal);
    for (int i = 0; i < kHeldSignalCount; ++i) sigaddset(&fatal, kRestoredSignals[i]);
    sigprocmask(SIG_BLOCK, &fatal, &previous);
    if (writeError == 0) {
      const int error = writeDescriptor(kStandardOutputDescriptor, pending.data(), pending.size());
      // A reader that went away only drops the rest.
      if (error != EPIPE) writeError = error;
    }
    pending.clear();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
  }
  void noteLineEnd() {
    ++currentRow;
    if (currentRow > lowestRow) lowestRow = currentRow;
  }

  std::string pending;
  int currentRow = 0;
  int lowestRow = 0;
  bool moved = false;
  int writeError = 0;
  bool outOfMemory = false;
  bool failed = false;  // a flush found a failure: output is refused
};

class jtqPosixConsole : public jtqConsoleDevice {
 public:
  jtqPosixConsole()
      : start(std::chrono::steady_clock::now()),
        outputIsTerminal(isatty(STDOUT_FILENO) == 1) {}

  ~jtqPosixConsole() override { endSession(); }

  void moveCursor(int row, int column) override {
    if (!buffer.cursorMoved() && outputIsTerminal) {
      // The drawing starts on a clean screen, as in a fresh console window.
      write("\x1b[H\x1b[2J", 7);
    }
    // One piece, so that the buffer never sends out half of it.
    char move[32];
    const int length = std::snprintf(move, sizeof move, "\x1b[%lld;%lldH",
                                     static_cast<long long>(row) + 1, static_cast<long long>(column) + 1);
    buffer.put(move, static_cast<std::size_t>(length));
    buffer.noteCursorRow(row);
  }

  void write(const char* text, std::size_t size) override { buffer.put(text, size); }

  void sendOut() override { buffer.sendOut(); }

  bool showsOnTerminal() const override { return outputIsTerminal; }

  int readClock() override {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

  void flush() override {
    buffer.sendOut();
    buffer.throwIfFailed();
  }

  void beginKeyInput() override {
    if (terminalFd >= 0) return;
    terminalFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminalFd < 0) return;
    if (tcgetattr(terminalFd, &savedTerminal) != 0) return;
    savedTerminalValid = 1;

    stack_t alternate = {};
    alternate.ss_sp = crashStack;
    alternate.ss_size = sizeof crashStack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kRestoredSignalCount; ++i) {
      // A signal that the run was started ignoring stays ignored.
      sigaction(kRestoredSignals[i], nullptr, &savedActions[i]);
      if (savedActions[i].sa_handler != SIG_IGN) sigaction(kRestoredSignals[i], &action, nullptr);
    }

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
      return runInput().take();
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
      const std::string below = "\x1b[" + std::to_string(buffer.lowestRowReached() + 2) + ";1H";
      write(below.data(), below.size());
    }
    buffer.sendOut();  // a failure here is the run's last and goes unreported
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
};

}  // namespace

void keepStandardDescriptors() {
  // In order, so that the null device opened for a closed descriptor takes
  // exactly its number, the lowest free one.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int filler = ::open("/dev/null", O_RDONLY);
    if (filler >= 0 && filler != fd) {
      dup2(filler, fd);
      ::close(filler);
    }
  }
}

jtqConsoleDevice& platformConsoleDevice() {
  static jtqPosixConsole console;
  return console;
}
