#ifndef JTQ_CONSOLE_CONSOLE_H_
#define JTQ_CONSOLE_CONSOLE_H_

// The console as the program sees it, on any platform. All text goes to
// standard output through the console device (writeOutput), never through
// the C++ standard streams; these primitives decide where the next text
// lands, when it reaches the screen, when the next step happens, and read
// the final key. The platform's half (console_posix.cpp or
// console_windows.cpp, chosen by the build) supplies a jtqConsoleDevice;
// tests swap in their own with useConsoleDevice().

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/visible_text.h"

// Standard output refused what the program wrote to it (a full disk, a
// closed descriptor, a failed console write): the run can no longer show
// what it must. what() is the system's reason, such as "No space left on
// device". A reader that went away is not such a failure: it ends the run
// through SIGPIPE as usual, or, with SIGPIPE ignored, the output is dropped.
class jtqOutputFailure : public std::runtime_error {
 public:
  explicit jtqOutputFailure(const std::string& reason) : std::runtime_error(reason) {}
};

// What a platform provides. Coordinates are zero-based and already checked
// to be non-negative; ticks are milliseconds, 1000 per second.
class jtqConsoleDevice {
 public:
  virtual ~jtqConsoleDevice() = default;

  // Makes the cursor of the screen stand at (row, column), so that the next
  // text written appears there.
  virtual void moveCursor(int row, int column) = 0;

  // Takes `size` bytes of `text` for standard output, at the cursor in
  // force, in order with every move. A device may hold them until the next
  // flush() or sendOut(). Never throws: a write that standard output
  // refuses, or text that cannot be held for want of memory, is reported
  // by the next flush(), and from a failure on nothing more is written.
  virtual void write(const char* text, std::size_t size) = 0;

  // Sends what is held to standard output now, as a flush does, but
  // reports nothing: a failure waits for the next flush(). For the points
  // where a line or a prompt must be out before what follows (the end of
  // a report line, the prompt). A device that holds nothing back has
  // nothing to do.
  virtual void sendOut() {}

  // The clock: ticks elapsed since a fixed point, 1000 ticks a second. An
  // int, so it wraps after about 24.8 days.
  virtual int readClock() = 0;

  // Makes everything written so far reach the screen. Throws
  // jtqOutputFailure when standard output refused some of it, at this flush
  // or at any write since the last one, and std::bad_alloc when output
  // could not be held for want of memory.
  virtual void flush() = 0;

  // Readies the device for the run's only key read: on a terminal, keys are
  // from now on neither echoed nor line-buffered, and they wait until read.
  virtual void beginKeyInput() = 0;

  // Reads one key press without echo and returns its code, or -1 when no key
  // can ever come (no terminal and standard input at its end).
  virtual int readKey() = 0;

  // Puts the terminal back as it was found and discards the keys typed and
  // not read. When standard output is a terminal and something was drawn,
  // leaves the cursor at column 0 of the row below all of it. Safe to call
  // more than once; never throws (a failed write here is left unreported,
  // since the run is over).
  virtual void endSession() = 0;

  // True when standard output is a terminal (on Windows, a console), where
  // text from a script is shown in its visible form.
  virtual bool showsOnTerminal() const { return false; }

  // How that terminal reads the bytes above 127: on a POSIX terminal as the
  // locale says (UTF-8, or else ISO 8859, whose 0x80 to 0x9F are controls).
  virtual jtqCharset terminalCharset() const {
    return localeIsUtf8() ? jtqCharset::Utf8 : jtqCharset::EightBit;
  }
};

// The platform's device: the real console of this machine.
jtqConsoleDevice& platformConsoleDevice();

// The device the primitives use now.
jtqConsoleDevice& consoleDevice();

// Makes `device` the one the primitives use; nullptr goes back to the
// platform's. The caller keeps ownership.
void useConsoleDevice(jtqConsoleDevice* device);

// Moves the cursor to (row, column). Returns 0 when it was moved and -1,
// touching nothing, when row or column is negative.
int setCursor(int row, int column);

// Blanks the cells of rows firstRow..endRow-1 and columns
// firstColumn..endColumn-1, row by row, placing the cursor anew before each
// cell. Returns 0, or -1 at the first refused cell (cells already blanked
// stay blank). An empty rectangle writes nothing and returns 0.
int clearRectangle(int firstRow, int firstColumn, int endRow, int endColumn);

// Busy-waits until the clock has advanced by `ticks` (no sleep, no yield)
// and returns the last reading, taken at least `ticks` after the first.
// Readings are compared by their difference, so a wait that spans the wrap
// of the int clock ends as any other. `ticks` zero or negative returns the
// second reading. Everything written before the wait has reached the screen.
int waitClock(int ticks);

// Waits that keep a steady pace on the clock: the n-th wait ends `ticks`
// (more than zero) times n after one reading, the pace's start, counted
// from that reading and never from the end of the work done between two
// waits, so that work that takes long delays its own wait's end and
// nothing after it. Each wait busy-waits as waitClock does, after making
// everything written before it reach the screen, and returns its last
// reading; one whose end has already passed returns its first reading.
// Ends are compared with readings by their difference, across the wrap of
// the int clock as anywhere else.
class jtqClockPace {
 public:
  explicit jtqClockPace(int ticks) : ticks(ticks) {}

  // Takes the start's reading and returns it; without it, the first wait's
  // first reading is the start.
  int start();

  int wait();

 private:
  int ticks;
  bool started = false;
  unsigned int end = 0;  // the next wait's end, modulo 2^32
};

// Waits for one key press, unechoed, after flushing the output; returns its
// code or -1 when no key can come. A failed flush throws, as flushOutput's
// does, and no key is read.
int waitKey();

// Writes `text` to standard output through the console device, at the
// cursor; it reaches the screen at the next flush or sendOutput(). A
// failure is reported by the next flushOutput().
void writeOutput(std::string_view text);

// Sends what the console device holds to standard output without waiting
// for a flush and without reporting a failure (jtqConsoleDevice::sendOut).
void sendOutput();

// Writes `text`, which comes from a script, to standard output: on a terminal in
// its visible form (console/visible_text.h), so that no byte of it acts as
// a command to the terminal; into a pipe or a file exactly as it is.
void writeScriptText(const std::string& text);

// Makes everything written reach standard output; throws
// jtqOutputFailure (or std::bad_alloc) as jtqConsoleDevice::flush does.
void flushOutput();

// Makes sure that descriptors 0, 1 and 2 are open before the program opens
// any file, so that no file or terminal it opens takes their place: a
// closed one is filled with the null device, opened for reading only, so
// that reading it finds its end at once and writing it fails, as on the
// closed descriptor. Call first thing in main. Nothing to do where the
// platform keeps its standard handles apart from the files it opens.
void keepStandardDescriptors();

#endif  // JTQ_CONSOLE_CONSOLE_H_
