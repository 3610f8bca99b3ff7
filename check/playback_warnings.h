#ifndef JTQ_CHECK_PLAYBACK_WARNINGS_H_
#define JTQ_CHECK_PLAYBACK_WARNINGS_H_

#include <cstddef>
#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"
#include "check/finding_table.h"

struct jtqPlaybackForecast;

// The warnings for a script that loads: each thing that playback would do
// otherwise than surely meant (a time that holds no time or is read from
// other characters than digits, a clock that never ends or never runs, an
// entry never shown or never seen, an entry or header without its text, a
// text of several words or too wide, an "#aend" for a "#cend", words the
// load ignores, groupings where playback does not look for them), each
// once, at its word. Linear in the entries. A warning whose kind is in
// `ignored` is not looked for at all.
// Those of a compact kind (check/compact_texts.h) go to `out.compact`.
// When `kept` is not null, the forecast of the playback that the warnings
// read (forecastPlayback's, with its list of the texts written) is moved
// there, whole, for a caller that would otherwise make it again.
void findPlaybackWarnings(const jtqLoadView& load, jtqPendingFindings& out,
                          const jtqFindingSet& ignored = jtqFindingSet(),
                          jtqPlaybackForecast* kept = nullptr);

// The warnings of findPlaybackWarnings but for two kinds and most
// entries: of the schedule's entries, only those from `firstEntry` up to
// but not including `lastEntry` are looked at for their own warnings (an
// unseen entry, a text of several words, an "#aend" for a "#cend", and
// those kept compact), while the header's, the schedule's and the ignored
// words' are looked for as ever. Hidden entries and wide texts, which an
// entry owes to the texts written around it, are not looked for. Costs
// those entries (and the clock's walk up to their times), for a caller
// that knows the other entries' own warnings already.
void findPlaybackWarningsOf(const jtqLoadView& load, std::size_t firstEntry,
                            std::size_t lastEntry, jtqPendingFindings& out,
                            const jtqFindingSet& ignored = jtqFindingSet());

#endif  // JTQ_CHECK_PLAYBACK_WARNINGS_H_
