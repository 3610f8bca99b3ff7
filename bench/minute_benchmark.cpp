// One minute of playback, everything but its one-second wait: the clock
// drawn and every entry of the schedule tested, the matching ones shown.
// BM_MinuteCycle is the minute as playback repeats it (jtqMinuteCycle, made
// once per playback), at 10^3 to 10^6 entries.
//
// The schedule holds one entry a minute from 00:00 on, day after day, so a
// minute matches about one entry per day that the schedule spans. The
// console is the in-memory one, keeping no frames, so the figure is the
// program's own work and not a terminal's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "mode/mode.h"
#include "playback/playback.h"
#include "script/script.h"
#include "tests/support/captured_console.h"

namespace {

const char* const kTexts[] = {"Breakfast", "Stand-up", "Email",    "Code-review", "Lunch",
                              "Walk",      "Gym",      "Reading",  "Team-sync",   "Dinner",
                              "Call-mum",  "Laundry",  "Pay-bills", "Yoga",       "Bedtime"};

// The words that the records show, each record's in an array of its own
// that stays where it is, as a load's words stay in the script's array.
std::deque<std::vector<std::string>> heldWords;
const std::string kPlanName = "year";

jtqCategory makeCategory(std::vector<std::string> items) {
  const std::vector<std::string>& words = heldWords.emplace_back(std::move(items));
  jtqCategory category;
  category.count = static_cast<std::int32_t>(words.size());
  category.name = words[1];
  category.items = jtqWordSpan(words.data(), words.size());
  return category;
}

// A loaded schedule of `entries` entries, as the grouping builder leaves
// it: the header category at mode index 0, the entries' alignment at 1.
void makeSchedule(jtqScript& script, jtqMode& mode, int entries) {
  mode.kindCount = 2;
  mode.kinds = {Category, Alignment};
  script.categoryCount = 1;
  script.categories.push_back(
      makeCategory({"#cat", "Year-plan", "Benchmark", "00:00", "23:59", "Ready", "#cend"}));
  script.alignmentCount = 1;
  script.alignments.resize(1);
  jtqAlignment& plan = script.alignments[0];
  plan.name = kPlanName;
  plan.count = entries;
  plan.categories.reserve(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    const int minuteOfDay = i % 1440;
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    plan.categories.push_back(makeCategory({"#cat", time, kTexts[i % 15], "#cend"}));
  }
}

// The clock of the next minute, as playback advances it; the hour stays
// within a day so that every minute meets entries.
void advance(std::int32_t& hour, std::int32_t& minute) {
  if (++minute == 60) {
    minute = 0;
    hour = (hour + 1) % 24;
  }
}

void BM_MinuteCycle(benchmark::State& state) {
  jtqScript script;
  jtqMode mode;
  makeSchedule(script, mode, static_cast<int>(state.range(0)));
  jtqCapturedConsole console;
  console.keepFrames = false;
  jtqMinuteCycle cycle(script, mode);

  std::int32_t hour = 8;
  std::int32_t minute = 0;
  for (auto _ : state) {
    cycle.draw(hour, minute);
    advance(hour, minute);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["shown"] = benchmark::Counter(static_cast<double>(console.output().size()),
                                               benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_MinuteCycle)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
