#!/usr/bin/env python3
"""Writes a jtq schedule of about WORDS words, for the load benchmark.

    make_schedule.py WORDS SCRIPT [--notes N] [--seed S]

The script is "#mode standard bench", a header category whose start time
equals its end time (so playback returns at once), and one alignment of
entries, one a minute, day after day. Each entry is a time, the text that
jtq shows, and the planner's notes for it (a place, people, tags): words
jtq keeps but never shows. --notes gives the mean number of note words an
entry carries (default 4); --notes 0 makes the bare "#cat 08:01 Lunch
#cend" entry. Every word is at most 15 bytes long. The mode source that
goes with it is written by write_mode_source(), next to the script.

The output depends only on the arguments.
"""

import argparse
import os
import random

MODE_SOURCE = "#modedef bench cat align\n#modedef day cat align\n"

TEXTS = [
    "Wake-up", "Stretch", "Shower", "Breakfast", "Coffee", "Commute",
    "Email", "Stand-up", "Planning", "Code-review", "Design-review",
    "Deep-work", "Call-client", "Lunch", "Walk", "Gym", "Reading",
    "Team-sync", "One-on-one", "Interview", "Write-report", "Budget",
    "Groceries", "Cook-dinner", "Dinner", "Dishes", "Homework", "Laundry",
    "Piano", "Tea", "Journal", "Call-mum", "Pay-bills", "Water-plants",
    "Doctor", "Dentist", "Pick-up-kids", "Yoga", "Run", "Bedtime",
]
PLACES = [
    "home", "office", "room-1", "room-2", "room-3", "kitchen", "garden",
    "cafe", "gym", "online", "library", "park", "school", "clinic",
]
PEOPLE = [
    "Anna", "Ben", "Chen", "Dara", "Eli", "Femi", "Gita", "Hugo", "Ines",
    "Jon", "Kai", "Lena", "Mo", "Nia", "Omar", "Pia", "team", "family",
]
TAGS = [
    "daily", "weekly", "urgent", "optional", "prep", "follow-up",
    "30min", "1h", "15min", "billable", "private", "recurring",
]

HEADER = "#cat Year-plan Benchmark 00:00 00:00 Loading #cend\n"


def notes_for(rng, mean):
    """Note words for one entry: a place, then people and tags."""
    if mean <= 0:
        return []
    # Uniform over 0..2*mean keeps the mean and varies the length.
    n = rng.randint(0, 2 * mean)
    words = []
    if n > 0:
        words.append(rng.choice(PLACES))
    while len(words) < n:
        words.append(rng.choice(PEOPLE if rng.random() < 0.6 else TAGS))
    return words


def write_schedule(path, words, notes=4, seed=1):
    """Writes the schedule; returns its exact number of words."""
    rng = random.Random(seed)
    lines = ["#mode standard bench\n", HEADER, "#align year\n"]
    count = 3 + 7 + 2 + 1  # header, header category, "#align year", "#aend"
    minute = 0
    while count < words:
        entry = ["#cat", "%02d:%02d" % divmod(minute % 1440, 60),
                 rng.choice(TEXTS)] + notes_for(rng, notes) + ["#cend"]
        lines.append("  " + " ".join(entry) + "\n")
        count += len(entry)
        minute += 1
    lines.append("#aend\n")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.writelines(lines)
    return count


ENTRY_TEXTS = ["Lunch", "Walk", "Tea", "Gym", "Email", "Yoga", "Dinner"]


def random_schedule(words, clock=True, missing_cends=0, seed=1,
                    title="Year-plan", glued_breaks=0):
    """A schedule of bare four-word entries ("#cat 08:01 Lunch #cend") at
    random minutes of the day, as (text, exact number of words).

    With `clock`, the header's clock runs from 00:00 to 23:59, so that two
    entries of one minute hide the first: with far more entries than the
    day's 1440 minutes nearly every entry draws a hidden-entry warning.
    Without it, the start equals the end: one warning, and a run loads the
    schedule and returns at once. `missing_cends` entries, spread evenly,
    lose their "#cend", each a mistake that the check repairs. Another
    `glued_breaks` entries, spread evenly too, end glued to the next one's
    "#cat" ("#cat 08:01 Lunch #cend#cat 08:02 Tea #cend"): a keyword
    written amiss with which the script still loads, the two entries read
    as one, which the check tries repaired. The entries and their minutes
    depend only on `words` and `seed`; `title` is the header's first word.
    """
    rng = random.Random(seed)
    entries = max(0, (words - 13 + 3) // 4)
    def spread(n):
        return {int((k + 0.5) * entries / n) for k in range(n)} if n else set()
    cut = spread(missing_cends)
    glued = spread(glued_breaks) - cut
    lines = ["#mode standard bench\n",
             "#cat %s Benchmark 00:00 %s Loading #cend\n"
             % (title, "23:59" if clock else "00:00"),
             "#align year\n"]
    count = 3 + 7 + 2 + 1
    for i in range(entries):
        minute = rng.randrange(1440)
        text = rng.choice(ENTRY_TEXTS)
        close = "" if i in cut else " #cend"
        indent = "" if i - 1 in glued else "  "
        end = "" if i in glued and i + 1 < entries else "\n"
        lines.append("%s#cat %02d:%02d %s%s%s"
                     % (indent, minute // 60, minute % 60, text, close, end))
        count += 3 if i in cut else 4
        if not end:
            count -= 1  # "#cend#cat" is one word
    lines.append("#aend\n")
    return "".join(lines), count


def write_random_schedule(path, words, clock=True, missing_cends=0, seed=1,
                          glued_breaks=0):
    """Writes random_schedule(...) to `path`; returns its number of words."""
    text, count = random_schedule(words, clock, missing_cends, seed,
                                  glued_breaks=glued_breaks)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return count


def write_mode_source(directory):
    with open(os.path.join(directory, "standard.jtq"), "w",
              encoding="ascii") as f:
        f.write(MODE_SOURCE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("words", type=int)
    parser.add_argument("script")
    parser.add_argument("--notes", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    n = write_schedule(args.script, args.words, args.notes, args.seed)
    write_mode_source(os.path.dirname(os.path.abspath(args.script)))
    print(n)


if __name__ == "__main__":
    main()
