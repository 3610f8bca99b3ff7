#include "console/console.h"

#include <iostream>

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
      std::cout << ' ';
    }
  }
  return 0;
}

int waitClock(int ticks) {
  jtqConsoleDevice& device = consoleDevice();
  device.flush();
  // Widened so that a large `ticks` cannot overflow the target.
  const long long target = static_cast<long long>(device.readClock()) + ticks;
  int reading = device.readClock();
  while (reading < target) reading = device.readClock();
  return reading;
}

int waitKey() {
  jtqConsoleDevice& device = consoleDevice();
  device.flush();
  return device.readKey();
}
