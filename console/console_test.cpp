#include "console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/captured_console.h"

namespace {

// The captured console, also keeping the order of what the primitives ask
// of the device: each cursor move, flush and clock reading.
class RecordingConsole : public jtqCapturedConsole {
 public:
  void moveCursor(int row, int column) override {
    cells.emplace_back(row, column);
    events.push_back("move");
    jtqCapturedConsole::moveCursor(row, column);
  }
  int readClock() override {
    events.push_back("clock");
    return jtqCapturedConsole::readClock();
  }
  void flush() override {
    events.push_back("flush");
    jtqCapturedConsole::flush();
  }

  std::vector<std::pair<int, int>> cells;
  std::vector<std::string> events;
};

TEST(SetCursor, PlacesTheNextTextAtTheCell) {
  jtqCapturedConsole console;
  EXPECT_EQ(setCursor(3, 7), 0);
  writeOutput("ab");
  EXPECT_EQ(setCursor(0, 0), 0);
  writeOutput("X");
  EXPECT_EQ(console.row(0), "X");
  EXPECT_EQ(console.row(3), "       ab");
  EXPECT_EQ(console.cursorRow(), 0);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(SetCursor, RefusesNegativeCoordinatesWithoutTouchingTheConsole) {
  const std::pair<int, int> refused[] = {{-1, 5}, {5, -1}, {-1, -1}, {-32768, 0}};
  jtqCapturedConsole console;
  ASSERT_EQ(setCursor(2, 4), 0);
  for (const auto& cell : refused) {
    SCOPED_TRACE(std::to_string(cell.first) + "," + std::to_string(cell.second));
    EXPECT_EQ(setCursor(cell.first, cell.second), -1);
    EXPECT_EQ(console.cursorMoves(), 1);
    EXPECT_EQ(console.cursorRow(), 2);
    EXPECT_EQ(console.cursorColumn(), 4);
  }
  EXPECT_EQ(console.output(), "");
}

TEST(ClearRectangle, BlanksTheHeaderAreaCellByCellRowByRow) {
  RecordingConsole console;
  for (int r = 0; r < 6; ++r) writeOutput(std::string(70, 'X') + '\n');
  const std::size_t before = console.output().size();

  EXPECT_EQ(clearRectangle(0, 0, 5, 64), 0);

  EXPECT_EQ(console.output().substr(before), std::string(320, ' '));
  ASSERT_EQ(console.cells.size(), 320u);
  std::size_t i = 0;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 64; ++c, ++i) {
      EXPECT_EQ(console.cells[i], std::make_pair(r, c)) << "visit " << i;
    }
  }
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(console.cellsAt(r, 0, 70), std::string(64, ' ') + "XXXXXX") << "row " << r;
  }
  EXPECT_EQ(console.row(5), std::string(70, 'X'));
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 64);
}

TEST(ClearRectangle, AnEmptyRectangleWritesNothing) {
  struct Case {
    int firstRow, firstColumn, endRow, endColumn;
  };
  const Case cases[] = {{3, 0, 3, 10}, {0, 4, 2, 4}, {5, 0, 2, 10}, {0, 9, 4, 3}, {-1, 0, -1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstRow) + "," + std::to_string(c.firstColumn) + "," +
                 std::to_string(c.endRow) + "," + std::to_string(c.endColumn));
    jtqCapturedConsole console;
    EXPECT_EQ(clearRectangle(c.firstRow, c.firstColumn, c.endRow, c.endColumn), 0);
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(console.cursorMoves(), 0);
  }
}

TEST(ClearRectangle, ANegativeCornerIsRefusedAtTheFirstCell) {
  struct Case {
    int firstRow, firstColumn, endRow, endColumn;
  };
  const Case cases[] = {{-1, 0, 1, 2}, {0, -1, 2, 2}, {-3, -3, 5, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstRow) + "," + std::to_string(c.firstColumn));
    jtqCapturedConsole console;
    EXPECT_EQ(clearRectangle(c.firstRow, c.firstColumn, c.endRow, c.endColumn), -1);
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(console.cursorMoves(), 0);
  }
}

// The captured console with a clock that gives up: a wait that has not
// ended after this many readings never would, and fails the test instead
// of hanging it.
class GivingUpConsole : public jtqCapturedConsole {
 public:
  int readClock() override {
    if (clockReadings >= kReadingsAllowed) throw std::runtime_error("the wait never ended");
    return jtqCapturedConsole::readClock();
  }
  static constexpr long long kReadingsAllowed = 100000;
};

// `reading` plus `ticks` on an int clock that wraps.
int wrapped(int reading, int ticks) {
  return static_cast<int>(static_cast<unsigned int>(reading) + static_cast<unsigned int>(ticks));
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(WaitClock, ReturnsTheFirstReadingThatManyTicksAfterTheFirst) {
  struct Case {
    int start, step, ticks;
    int last;
    long long readings;
  };
  const Case cases[] = {
      {100, 7, 1000, 1101, 144},  // 100, 107, ...: 1094 is 994 ticks on, 1101 is 1001
      {0, 10, 1000, 1000, 101},   // a reading exactly `ticks` on ends the wait
      {-50, 1, 3, -47, 4},        // below zero
      // Across the wrap of the int clock: kMax - 500 + 1001 is kMin + 500.
      {kMax - 500, 7, 1000, kMin + 500, 144},
      {kMax, 1, 1, kMin, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " step " + std::to_string(c.step));
    GivingUpConsole console;
    console.clockNow = c.start;
    console.clockStep = c.step;
    const int last = waitClock(c.ticks);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(console.clockReadings, c.readings);
  }
}

// An endless schedule waits minute after minute: the waits go on at the
// same pace when the clock wraps between them or inside one.
TEST(WaitClock, KeepsItsPaceAcrossTheWrapOfTheClock) {
  GivingUpConsole console;
  console.keepFrames = false;
  console.clockNow = kMax - 2500;
  console.clockStep = 1;
  int reading = console.clockNow;
  for (int minute = 0; minute < 5; ++minute) {
    SCOPED_TRACE(minute);
    const long long before = console.clockReadings;
    const int last = waitClock(1000);
    EXPECT_EQ(last, wrapped(reading, 1000));
    EXPECT_EQ(console.clockReadings - before, 1001);
    reading = wrapped(last, 1);  // the next wait's first reading
  }
  EXPECT_LT(console.clockNow, 0);
}

TEST(WaitClock, ReturnsAfterTheSecondReadingForZeroOrNegativeTicks) {
  for (int ticks : {0, -1, -1000}) {
    SCOPED_TRACE(ticks);
    jtqCapturedConsole console;
    console.clockNow = 500;
    console.clockStep = 3;
    EXPECT_EQ(waitClock(ticks), 503);
    EXPECT_EQ(console.clockReadings, 2);
  }
}

TEST(WaitClock, ShowsEverythingWrittenBeforeItWaits) {
  RecordingConsole console;
  ASSERT_EQ(setCursor(2, 1), 0);
  writeOutput("08:00");
  console.events.clear();
  waitClock(5);
  ASSERT_FALSE(console.events.empty());
  EXPECT_EQ(console.events.front(), "flush");
  ASSERT_EQ(console.frames().size(), 1u);
  ASSERT_GE(console.frames().back().size(), 3u);
  EXPECT_EQ(console.frames().back()[2], " 08:00");
}

// A paced wait ends a whole number of periods after the first wait's first
// reading, whatever work came between the waits: work shorter than a
// period shortens the wait after it, work past the next end ends that wait
// at once, and no later end moves. Across the wrap of the clock as
// anywhere.
TEST(ClockPace, EachWaitEndsWholePeriodsAfterTheFirstWaitBegan) {
  struct Case {
    const char* name;
    int start;                  // the clock when the first wait begins
    std::vector<int> work;      // ticks of work before each wait but the first
    std::vector<int> lastReadings;  // each wait's, as ticks after `start`
  };
  const std::vector<Case> cases = {
      {"no work", 0, {0, 0, 0}, {1000, 2000, 3000, 4000}},
      {"work within the period", 0, {300, 999, 10}, {1000, 2000, 3000, 4000}},
      // The wait after 2500 ticks of work, and the next, whose end has
      // passed too, return at once; the one after is on time again.
      {"a long minute delays itself only", 0, {0, 2500, 0, 0},
       {1000, 2000, 4501, 4502, 5000}},
      // The waits whose ends passed during the work return at once, one
      // after the other, until the clock is on time again.
      {"work longer than four periods", 0, {4200, 0, 0, 0, 0},
       {1000, 5201, 5202, 5203, 5204, 6000}},
      {"across the wrap", kMax - 1500, {100, 100, 100}, {1000, 2000, 3000, 4000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GivingUpConsole console;
    console.keepFrames = false;
    console.clockNow = c.start;
    console.clockStep = 1;
    jtqClockPace pace(1000);
    std::vector<int> got;
    got.push_back(static_cast<int>(static_cast<unsigned int>(pace.wait()) -
                                   static_cast<unsigned int>(c.start)));
    for (const int work : c.work) {
      console.clockNow = wrapped(console.clockNow, work);
      got.push_back(static_cast<int>(static_cast<unsigned int>(pace.wait()) -
                                     static_cast<unsigned int>(c.start)));
    }
    EXPECT_EQ(got, c.lastReadings);
  }
}

// Started before the first work, the pace counts from that reading.
TEST(ClockPace, CountsFromItsStartWhenStarted) {
  GivingUpConsole console;
  console.keepFrames = false;
  console.clockNow = 700;
  jtqClockPace pace(1000);
  EXPECT_EQ(pace.start(), 700);
  console.clockNow += 400;  // the first minute's work
  EXPECT_EQ(pace.wait(), 1700);
  console.clockNow += 1500;  // past the second's end
  EXPECT_EQ(pace.wait(), 3201);
  EXPECT_EQ(pace.wait(), 3700);
}

TEST(ClockPace, ShowsEverythingWrittenBeforeItWaits) {
  RecordingConsole console;
  jtqClockPace pace(5);
  for (const char* clock : {"08:00", "08:01"}) {
    ASSERT_EQ(setCursor(2, 1), 0);
    writeOutput(clock);
    console.events.clear();
    pace.wait();
    ASSERT_FALSE(console.events.empty());
    EXPECT_EQ(console.events.front(), "flush");
    ASSERT_GE(console.frames().back().size(), 3u);
    EXPECT_EQ(console.frames().back()[2], std::string(" ") + clock);
  }
}

TEST(WaitKey, FlushesThenHandsOutTheKeysInOrder) {
  RecordingConsole console;
  console.keys = "q\xff";
  writeOutput("FATAL");
  EXPECT_EQ(waitKey(), 'q');
  EXPECT_EQ(console.events.front(), "flush");
  ASSERT_FALSE(console.frames().empty());
  EXPECT_EQ(console.frames().front()[0], "FATAL");
  EXPECT_EQ(waitKey(), 0xFF);
  EXPECT_EQ(waitKey(), -1);
}

// The platform's clock counts wall time in milliseconds: a sleep moves it
// by about as much (processor time would hardly move at all).
TEST(PlatformClock, CountsMillisecondsOfWallTime) {
  jtqConsoleDevice& device = platformConsoleDevice();
  const int before = device.readClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const int after = device.readClock();
  EXPECT_GE(after - before, 30);
  EXPECT_LT(after - before, 5000);
}

}  // namespace
