#ifndef JTQ_CONSOLE_CONSOLE_H_
#define JTQ_CONSOLE_CONSOLE_H_

// The console as the program sees it, on any platform. All text goes to
// std::cout; these primitives only decide where the next text lands, when
// the next step happens, and read the final key. The platform's half
// (console_posix.cpp or console_windows.cpp, chosen by the build) supplies a
// jtqConsoleDevice; tests swap in their own with useConsoleDevice().

// What a platform provides. Coordinates are zero-based and already checked
// to be non-negative; ticks are milliseconds, 1000 per second.
class jtqConsoleDevice {
 public:
  virtual ~jtqConsoleDevice() = default;

  // Makes the cursor of the screen stand at (row, column), so that the next
  // text written to std::cout appears there.
  virtual void moveCursor(int row, int column) = 0;

  // The clock: ticks elapsed since a fixed point, 1000 ticks a second. An
  // int, so it wraps after about 24.8 days.
  virtual int readClock() = 0;

  // Makes everything written so far reach the screen.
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
  // more than once.
  virtual void endSession() = 0;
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

// Waits for one key press, unechoed, after flushing the output; returns its
// code or -1 when no key can come.
int waitKey();

#endif  // JTQ_CONSOLE_CONSOLE_H_
