#include "console/console.h"

namespace {
jtqConsoleDevice* activeDevice = nullptr;
}  // namespace

jtqConsoleDevice& consoleDevice() {
  return activeDevice != nullptr ? *activeDevice : platformConsoleDevice();
}

void useConsoleDevice(jtqConsoleDevice* device) { activeDevice = device; }

int setCursor(int row, int column) {
  if (row < 0 || column < 0) return -1;
  consoleDevice().moveCursor(row, column);
  return 0;
}

int clearRectangle(int firstRow, int firstColumn, int endRow, int endColumn) {
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = firstColumn; column < endColumn; ++column) {
      if (setCursor(row, column) == -1) return -1;
      writeOutput(" ");
    }
  }
  return 0;
}

namespace {

// The ticks from `first` to `later`, taken modulo 2^32: right across the
// wrap of the int clock (after about 24.8 days of milliseconds), which a
// comparison of the readings themselves would take for a step back.
unsigned int ticksBetween(int first, int later) {
  return static_cast<unsigned int>(later) - static_cast<unsigned int>(first);
}

}  // namespace

int waitClock(int ticks) {
  jtqConsoleDevice& device = consoleDevice();
  device.flush();
  const int first = device.readClock();
  int reading = device.readClock();
  if (ticks <= 0) return reading;
  while (ticksBetween(first, reading) < static_cast<unsigned int>(ticks)) reading = device.readClock();
  return reading;
}

int jtqClockPace::start() {
  const int reading = consoleDevice().readClock();
  started = true;
  end = static_cast<unsigned int>(reading);
  return reading;
}

int jtqClockPace::wait() {
  jtqConsoleDevice& device = consoleDevice();
  device.flush();
  int reading = device.readClock();
  if (!started) {
    started = true;
    end = static_cast<unsigned int>(reading);
  }
  end += static_cast<unsigned int>(ticks);
  // The end is still ahead while the ticks from the reading to it are
  // more than none and fewer than half the clock's round.
  const auto ahead = [this](int at) {
    const unsigned int left = end - static_cast<unsigned int>(at);
    return left != 0 && left <= 0x7FFFFFFFu;
  };
  while (ahead(reading)) reading = device.readClock();
  return reading;
}

void writeScriptText(const std::string& text) {
  const jtqConsoleDevice& device = consoleDevice();
  if (!device.showsOnTerminal()) {
    writeOutput(text);
    return;
  }
  const jtqCharset charset = device.terminalCharset();
  if (isVisibleText(text, charset)) {
    writeOutput(text);
  } else {
    writeOutput(visibleText(text, charset));
  }
}

void writeOutput(std::string_view text) { consoleDevice().write(text.data(), text.size()); }

void sendOutput() { consoleDevice().sendOut(); }

void flushOutput() { consoleDevice().flush(); }

int waitKey() {
  jtqConsoleDevice& device = consoleDevice();
  device.flush();
  return device.readKey();
}
