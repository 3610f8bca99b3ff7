#include "lsp/playback_timeline.h"

#include <algorithm>
#include <optional>

#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/playback_clock.h"
#include "playback/schedule_items.h"
#include "playback/schedule_time.h"
#include "script/grouping_place.h"
#include "script/load_pipeline.h"
#include "script/script.h"

namespace {

std::string quoted(const std::string& word) { return "\"" + word + "\""; }

struct jtqShowing {
  std::int64_t step;
  std::size_t entry;
};

}  // namespace

jtqPlaybackTimeline followPlayback(const jtqTextSource& scriptText,
                                   const jtqTextSource& modeSource) {
  jtqPlaybackTimeline timeline;
  jtqReportList reports;
  jtqScript script;
  jtqMode mode;
  script.source = scriptText;
  script.reports = &reports;
  mode.reports = &reports;
  try {
    loadScript(script, mode, modeSource);
    timeline.loaded = true;
  } catch (const jtqException&) {
    timeline.loaded = false;
  }
  for (const std::int32_t kind : mode.kinds) {
    timeline.kinds.push_back(kind == Alignment ? "align" : kind == Category ? "cat" : "?");
  }
  if (!timeline.loaded) {
    releaseLoad(script, mode);
    return timeline;
  }

  const jtqScheduleLookup lookup = mode.kindCount > 0 ? findSchedule(mode) : jtqScheduleLookup{-1, nullptr};
  const jtqGroupingPlace first =
      mode.kindCount > 0 ? groupingPlace(mode, kHeaderModeIndex) : jtqGroupingPlace{Alignment, -1};
  if (lookup.record >= 0) {
    const jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(lookup.record)];
    const std::vector<jtqCategory>& entries = schedule.categories;
    // Why nothing at all is shown, when that is so.
    std::string none;
    jtqTime start;
    jtqTime end;
    if (first.kind != Category) {
      none = "never shown: the first grouping is not the header category, so no clock runs";
    } else {
      const jtqCategory& header = script.categories[static_cast<std::size_t>(first.record)];
      const std::string* startText = categoryItem(header, kStartItem);
      const std::string* endText = categoryItem(header, kEndItem);
      if (startText == nullptr || endText == nullptr || !start.parse(*startText) ||
          !end.parse(*endText)) {
        none = "never shown: the header's start or end time holds no time, so no clock runs";
      } else if (start.hour == end.hour && start.minute == end.minute) {
        none = "never shown: the end time equals the start time, so no clock runs";
      }
    }
    const jtqClockRun clock{start, end};
    const std::optional<std::int64_t> endStep = clock.stepsTo(end.hour, end.minute);
    const std::string until =
        endStep ? "until the clock stops at " + clockText(end.hour, end.minute)
                : "until the run is stopped (the clock never reaches " +
                      clockText(end.hour, end.minute) + ")";

    std::vector<std::string> stories(entries.size());
    std::vector<jtqShowing> shown;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const jtqCategory& entry = entries[i];
      const std::string* time = categoryItem(entry, kEntryTimeItem);
      if (!none.empty()) {
        stories[i] = none;
      } else if (time == nullptr || time->size() < kTimeTextLength) {
        stories[i] = "never shown: its time " + (time ? quoted(*time) : std::string("(none)")) +
                     " holds no time (hh:mm)";
      } else {
        const std::int32_t hour = timePairValue(*time, 0);
        const std::int32_t minute = timePairValue(*time, 3);
        const std::optional<std::int64_t> step = clock.stepsTo(hour, minute);
        if (!step || (endStep && *step >= *endStep)) {
          stories[i] = "never shown: " + clock.span() + " and never shows " + clockText(hour, minute);
        } else {
          shown.push_back({*step, i});
        }
      }
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const jtqShowing& a, const jtqShowing& b) { return a.step < b.step; });
    const auto textOf = [&entries](std::size_t i) {
      const std::string* text = categoryItem(entries[i], kEntryTextItem);
      return text ? quoted(*text) : std::string("\"null\"");
    };
    const auto timeOf = [&clock](std::int64_t step) {
      // The clock value `step` minutes after the start.
      std::int64_t hour = clock.start.hour;
      std::int64_t minute = clock.start.minute + step;
      if (clock.start.minute < 60 && minute > 59) {
        hour += 1 + (minute - 60) / 60;
        minute = (minute - 60) % 60;
      }
      return clockText(static_cast<std::int32_t>(hour), static_cast<std::int32_t>(minute));
    };
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const jtqShowing& now = shown[k];
      const std::string at = timeOf(now.step);
      if (k + 1 < shown.size() && shown[k + 1].step == now.step) {
        stories[now.entry] = "never seen: shown at " + at + " and replaced in the same minute by " +
                             textOf(shown[k + 1].entry);
      } else if (k + 1 < shown.size()) {
        stories[now.entry] = "shown at " + at + ", replaced at " + timeOf(shown[k + 1].step) +
                             " by " + textOf(shown[k + 1].entry);
      } else {
        stories[now.entry] = "shown at " + at + ", " + until;
      }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const jtqCategory& entry = entries[i];
      timeline.entries.push_back({entry.firstWord, entry.firstWord + entry.count - 1,
                                  "entry " + textOf(i) + ": " + stories[i]});
    }
  }
  releaseLoad(script, mode);
  releaseTokens(script.tokens);
  return timeline;
}
