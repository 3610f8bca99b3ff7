"""`jtq --check`, `--help` and `--version`, end to end."""

import fcntl
import os
import re
import subprocess
import sys
import time
import unittest

import jtq_e2e
from jtq_e2e import make_dir, run_with_vanishing_file

STANDARD = ("#modedef day\ncat align\n"
            "#modedef solo\nalign\n"
            "#modedef late\ncat cat align\n")
HEADER = "#mode standard day\n"
DAY = (HEADER +
       "#cat Daily Plan 08:00 08:05 waiting #cend\n"
       "#align plan\n"
       "  #cat 08:01 Breakfast #cend\n"
       "  #cat 08:03 Walk #cend\n"
       "#aend\n")
FATAL = "FATAL error in main routine : 90\n"
READ = 1 << 16  # bytes the load reads at a time


SUMMARY = re.compile(rb"(\d+) errors?, (\d+) warnings?\n\Z")
FINDING = re.compile(rb"^[^\n]*?:\d+:\d+: (error|warning): ", re.M)


def without_summary(err):
    """Standard error of a check without its summary line, after checking
    that the line is there, last, exactly when findings were written, and
    counts them. Takes and gives text or bytes."""
    data = err.encode("latin-1") if isinstance(err, str) else err
    kinds = [m.group(1) for m in FINDING.finditer(data)]
    start = data.rfind(b"\n", 0, len(data) - 1) + 1
    match = SUMMARY.match(data, start)
    if not kinds:
        assert match is None, "a summary without findings: %r" % data
        return err
    assert match is not None, "no summary line after the findings: %r" % data[-200:]
    counts = (int(match.group(1)), int(match.group(2)))
    assert counts == (kinds.count(b"error"), kinds.count(b"warning")), data
    rest = data[:start]
    return rest.decode("latin-1") if isinstance(err, str) else rest


def locale_env(charset):
    """The environment with the locale's character set named `charset`."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("LC_ALL", "LC_CTYPE", "LANG")}
    env["LC_ALL"] = charset
    return env


def check(files, *names, args=("--check",), env=None):
    """Runs `jtq ARGS NAMES...` in a directory of `files`, no terminal, in
    the C locale unless `env` says otherwise.

    Returns (stdout, stderr, exit status) with both outputs as text.
    """
    with make_dir(files) as cwd:
        proc = subprocess.run([jtq_e2e.JTQ, *args, *names], capture_output=True,
                              stdin=subprocess.DEVNULL, cwd=cwd, timeout=60,
                              start_new_session=True, env=env or locale_env("C"))
    return (proc.stdout.decode("latin-1"), without_summary(proc.stderr.decode("latin-1")),
            proc.returncode)


def check_on_terminal(files, *names, charset="C"):
    """Runs `jtq --check NAMES...` with standard error on a pseudo-terminal
    and standard output on a pipe, in the locale of `charset`. Returns
    (stdout, what the terminal got with its line ends as "\\n", exit
    status)."""
    with make_dir(files) as cwd:
        master, slave = os.openpty()
        try:
            proc = subprocess.Popen([jtq_e2e.JTQ, "--check", *names], cwd=cwd,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=slave, env=locale_env(charset))
            os.close(slave)
            out = proc.stdout.read()
            rc = proc.wait(timeout=60)
            reader = jtq_e2e.PtyReader(master)
            reader.pump(0.2)
        finally:
            os.close(master)
    shown = without_summary(reader.output.decode("latin-1").replace("\r\n", "\n"))
    if charset != "C":
        shown = shown.encode("latin-1").decode("utf-8")
    return out.decode("latin-1"), shown, rc


def day(header="#cat Daily Plan 08:00 08:05 waiting #cend", entries=(),
        after=""):
    words = HEADER + header + "\n#align plan\n"
    words += "".join("  #cat %s #cend\n" % e for e in entries)
    return words + "#aend\n" + after


# What a check says of one script, s.jtq: the files of its directory, the
# report lines on standard output, the lines on standard error, the status.
REFUSALS = [
    ("missing script", {}, "bad stream : 10\n",
     "s.jtq:1:1: error: there is no such file [no-such-file]\n"),
    ("empty script", {"s.jtq": ""},
     "current object is too high : 21\nbad mode source link : 30\n",
     "s.jtq:1:1: error: the script ends after 0 words, before its header"
     " \"#mode standard NAME\" is complete [short-header]\n"),
    ("header of two words", {"s.jtq": "#mode standard\n"},
     "current object is too high : 21\nbad mode source link : 30\n",
     "s.jtq:1:7: error: the script ends after 2 words, before its header"
     " \"#mode standard NAME\" is complete [short-header]\n"),
    ("a link that only begins with standard",
     {"s.jtq": DAY.replace("standard", "standardx")},
     "bad mode source link : 30\n",
     "s.jtq:1:7: error: the mode-source link \"standardx\" is unknown;"
     " the only one is \"standard\", which was surely meant [unknown-link]\n"),
    ("no mode source", {"s.jtq": DAY, "standard.jtq": None},
     "mode source bad stream : 11\n",
     "s.jtq:1:7: error: the mode source \"standard.jtq\" cannot be opened or"
     " read in the working directory [no-mode-source]\n"),
    ("mode not defined", {"s.jtq": DAY.replace(" day", " night")},
     "incomplete or none found : 31\n",
     "s.jtq:1:16: error: the mode \"night\" has no definition with kind words"
     " in \"standard.jtq\"; it defines \"day\", \"solo\" and \"late\""
     " [unknown-mode]\n"
     "s.jtq:1:16: note: no repair of this is certain: the check stops here\n"),
    ("a kind word that is none, CR LF line ends in the mode source",
     {"s.jtq": DAY, "standard.jtq": "#modedef day\r\ncat\r\n\tAlign\r\n"},
     "invalid data grouping tag : 22\n",
     "standard.jtq:3:2: error: this word of the mode \"day\" (named by s.jtq)"
     " is no grouping kind; the kinds are \"cat\" and \"align\", and \"align\" was"
     " surely meant [bad-kind-word]\n"),
    ("a kind word that is none and no near miss of one",
     {"s.jtq": DAY, "standard.jtq": "#modedef day cat row\n"},
     "invalid data grouping tag : 22\n",
     "standard.jtq:1:18: error: this word of the mode \"day\" (named by s.jtq)"
     " is no grouping kind; the kinds are \"cat\" and \"align\" [bad-kind-word]\n"),
    ("no grouping after the header", {"s.jtq": HEADER},
     "current object is too high : 21\npoor adherence to mode possible : 80\n",
     "s.jtq:1:16: error: the script ends before grouping 1 of mode \"day\","
     " a category (\"#cat\" ... \"#cend\") [missing-grouping]\n"),
    ("a first grouping that is no category",
     {"s.jtq": HEADER + "#align plan #aend\n"},
     "bad initial position : 50\npoor adherence to mode possible : 80\n",
     "s.jtq:2:1: error: \"#cat\" expected here, where grouping 1 of mode"
     " \"day\" (a category) begins; found \"#align\" [expected-cat]\n"
     "s.jtq:2:1: note: no repair of this is certain: the check stops here\n"),
    ("a category with no #cend, its last word without a line end",
     {"s.jtq": HEADER + "#cat Daily Plan 08:00 08:05 waiting"},
     "no category termination : 53\npoor adherence to mode possible : 80\n",
     "s.jtq:2:1: error: the category opened here (\"#cat Daily\") has no"
     " \"#cend\" before the end of the script [unclosed-category]\n"),
    ("no alignment after the header category",
     {"s.jtq": HEADER + "#cat Daily Plan 08:00 08:05 waiting #cend"},
     "current object is too high : 21\npoor adherence to mode possible : 80\n",
     "s.jtq:2:37: error: the script ends before grouping 2 of mode \"day\","
     " an alignment (\"#align\" ... \"#aend\") [missing-grouping]\n"),
    ("a second grouping that is no alignment",
     {"s.jtq": HEADER + "#cat T S 08:00 08:05 x #cend\n#cat 08:01 y #cend\n"},
     "bad initial position : 51\npoor adherence to mode possible : 80\n",
     "s.jtq:3:1: error: \"#align\" expected here, where grouping 2 of mode"
     " \"day\" (an alignment) begins; found \"#cat\" [expected-align]\n"
     "s.jtq:3:1: note: no repair of this is certain: the check stops here\n"),
    ("an alignment with no #aend",
     {"s.jtq": DAY.replace("#aend\n", "")},
     "no alignment termination : 54\npoor adherence to mode possible : 80\n",
     "s.jtq:5:24: error: \"#aend\" is missing here: the alignment"
     " \"#align plan\" runs on to the end of the script [missing-aend]\n"
     "s.jtq:3:1: note: the alignment opened here (\"#align plan\") has no"
     " \"#aend\" before the end of the script\n"),
    ("an alignment whose #align is the script's last word",
     {"s.jtq": HEADER + "#cat T S 08:00 08:05 x #cend\n#align"},
     "no alignment termination : 54\npoor adherence to mode possible : 80\n",
     "s.jtq:3:7: error: \"#aend\" is missing here: the alignment"
     " \"#align\" runs on to the end of the script [missing-aend]\n"
     "s.jtq:3:1: note: the alignment opened here (\"#align\") has no"
     " \"#aend\" before the end of the script\n"),
    ("an entry with no #cend before #aend",
     {"s.jtq": day(entries=["08:01 Breakfast"]).replace(" #cend\n#aend",
                                                        "\n#aend")},
     "no category termination : 53\npoor adherence to mode possible : 80\n",
     "s.jtq:4:23: error: \"#cend\" is missing here: the category"
     " \"#cat 08:01\" runs on to \"#aend\" [missing-cend]\n"
     "s.jtq:4:3: note: the category opened here (\"#cat 08:01\") has no"
     " \"#cend\" before \"#aend\"\n"),
    ("a category after the alignment with no #cend: the last one read is at fault",
     {"standard.jtq": "#modedef three cat align cat\n",
      "s.jtq": "#mode standard three\n#cat Plan Day 08:00 08:05 waiting #cend\n#align plan\n"
               "  #cat 08:01 Breakfast #cend\n#aend\n#cat Notes a b\n"},
     "no category termination : 53\npoor adherence to mode possible : 80\n",
     "s.jtq:6:15: error: \"#cend\" is missing here: the category \"#cat Notes\" runs on to"
     " the end of the script [missing-cend]\n"
     "s.jtq:6:1: note: the category opened here (\"#cat Notes\") has no \"#cend\" before"
     " the end of the script\n"),
    ("a stray word where an entry begins, after a tab",
     {"s.jtq": day(entries=["08:01 Breakfast"]).replace("  #cat", "\tstray #cat")},
     "bad initial position : 50\npoor adherence to mode possible : 80\n",
     "s.jtq:4:2: error: \"#cat\" expected here, where category 1 of the"
     " alignment \"plan\" begins; found \"stray\" [expected-cat]\n"
     "s.jtq:4:2: note: no repair of this is certain: the check stops here\n"),
    ("an alignment whose entries run past the script's end",
     {"s.jtq": HEADER + "#cat T S 08:00 08:05 x #cend\n"
               "#align plan #cat a #cat b #aend x #cend\n"},
     "queried index is too high : 20\npoor adherence to mode possible : 80\n",
     "s.jtq:3:1: error: the alignment opened here (\"#align plan\") counts 2"
     " categories up to its \"#aend\", but the script ends before category 2"
     " of the alignment \"plan\" [entries-past-end]\n"
     "s.jtq:3:1: note: no repair of this is certain: the check stops here\n"),
    ("a word that straddles the load's read",
     {"s.jtq": HEADER + " " * (READ - len(HEADER) - 2) + "#junk\n"},
     "bad initial position : 50\npoor adherence to mode possible : 80\n",
     "s.jtq:2:%d: error: \"#cat\" expected here, where grouping 1 of mode"
     " \"day\" (a category) begins; found \"#junk\" [expected-cat]\n"
     % (READ - len(HEADER) - 1)),
    ("a middle entry without its #cend",
     {"s.jtq": day(entries=["08:01 Breakfast", "08:03 Walk"]).replace("Breakfast #cend", "Breakfast")},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:4:23: error: \"#cend\" is missing here: the category \"#cat"
     " 08:01\" runs on to \"#cat\" [missing-cend]\n"
     "s.jtq:6:1: note: \"#cat\" expected here, where category 2 of the"
     " alignment \"plan\" begins; found \"#aend\"\n"),
    ("a header category without its #cend",
     {"s.jtq": day(header="#cat Daily Plan 08:00 08:05 waiting", entries=["08:01 Walk"])},
     "bad initial position : 51\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:2:36: error: \"#cend\" is missing here: the category \"#cat"
     " Daily\" runs on to \"#align\" [missing-cend]\n"
     "s.jtq:5:1: note: \"#align\" expected here, where grouping 2 of mode"
     " \"day\" (an alignment) begins; found \"#aend\"\n"),
    ("a #cend glued to the word before it",
     {"s.jtq": day(entries=["08:01 Walk#cend", "08:03 Run"]).replace("Walk#cend #cend", "Walk#cend")},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:4:14: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\"; a"
     " blank between them was surely meant [glued-keyword]\n"
     "s.jtq:6:1: note: \"#cat\" expected here, where category 2 of the"
     " alignment \"plan\" begins; found \"#aend\"\n"),
    ("an #aend glued to the #cend before it",
     {"s.jtq": day(entries=["08:01 Walk"]).replace("#cend\n#aend", "#cend#aend")},
     "no alignment termination : 54\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:4:19: error: \"#cend#aend\" is \"#aend\" glued to \"#cend\"; a"
     " blank between them was surely meant [glued-keyword]\n"
     "s.jtq:3:1: note: the alignment opened here (\"#align plan\") has no"
     " \"#aend\" before the end of the script\n"),
    ("a category's #cat in another case",
     {"s.jtq": day(header="#Cat Daily Plan 08:00 08:05 waiting #cend")},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:2:1: error: \"#Cat\" is no keyword, since keywords are matched"
     " case included; \"#cat\" was surely meant [keyword-case]\n"),
    ("an entry's #cend in capitals",
     {"s.jtq": day(entries=["08:01 Walk"]).replace("Walk #cend", "Walk #CEND")},
     "no category termination : 53\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:4:19: error: \"#CEND\" is no keyword, since keywords are matched"
     " case included; \"#cend\" was surely meant [keyword-case]\n"
     "s.jtq:4:3: note: the category opened here (\"#cat 08:01\") has no"
     " \"#cend\" before \"#aend\"\n"),
    ("an entry's #cend one edit away",
     {"s.jtq": day(entries=["08:01 Walk", "08:03 Run"]).replace("Walk #cend", "Walk #cnd")},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:4:19: error: \"#cnd\" is no keyword; \"#cend\" was surely meant"
     " [misspelled-keyword]\n"
     "s.jtq:6:1: note: \"#cat\" expected here, where category 2 of the"
     " alignment \"plan\" begins; found \"#aend\"\n"),
    ("an #align one edit away",
     {"s.jtq": day(entries=["08:01 Walk"]).replace("#align", "#alig")},
     "bad initial position : 51\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:3:1: error: \"#alig\" is no keyword; \"#align\" was surely meant"
     " [misspelled-keyword]\n"),
    ("an #aend one edit away",
     {"s.jtq": day(entries=["08:01 Walk"]).replace("#aend", "#aedn")},
     "no alignment termination : 54\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:5:1: error: \"#aedn\" is no keyword; \"#aend\" was surely meant"
     " [misspelled-keyword]\n"
     "s.jtq:3:1: note: the alignment opened here (\"#align plan\") has no"
     " \"#aend\" before the end of the script\n"),
    ("a mode name one edit from a defined one",
     {"s.jtq": DAY.replace(" day", " dya")},
     "incomplete or none found : 31\n",
     "s.jtq:1:16: error: the mode \"dya\" has no definition with kind words"
     " in \"standard.jtq\"; it defines \"day\", \"solo\" and \"late\", of"
     " which \"day\" is the nearest [unknown-mode]\n"),
    ("a mode name in another case",
     {"s.jtq": DAY.replace(" day", " Day")},
     "incomplete or none found : 31\n",
     "s.jtq:1:16: error: the mode \"Day\" has no definition with kind words"
     " in \"standard.jtq\"; it defines \"day\", \"solo\" and \"late\", of"
     " which \"day\" is the nearest [unknown-mode]\n"),
    ("two defined names, neither with kind words, each the other's nearest:"
     " the check stops when the repair comes back to its first error",
     {"s.jtq": DAY, "standard.jtq": "#modedef Day\n#modedef day\n"},
     "incomplete or none found : 31\n",
     "s.jtq:1:16: error: the mode \"day\" has no definition with kind words"
     " in \"standard.jtq\"; it defines \"Day\" and \"day\", of which \"Day\""
     " is the nearest [unknown-mode]\n"
     "s.jtq:1:16: error: the mode \"Day\" has no definition with kind words"
     " in \"standard.jtq\"; it defines \"Day\" and \"day\", of which \"day\""
     " is the nearest [unknown-mode]\n"),
    ("no header: a repair that is not certain",
     {"s.jtq": DAY.replace(HEADER, "")},
     "bad mode source link : 30\n",
     "s.jtq:1:1: error: the script must begin with its header \"#mode"
     " standard NAME\"; its first word is \"#cat\" [missing-header]\n"
     "s.jtq:1:6: note: the mode-source link \"Daily\" is unknown; the only"
     " one is \"standard\"\n"
     "s.jtq:1:1: note: no repair of this is certain: the check stops here\n"),
    ("three independent mistakes in one run",
     {"s.jtq": HEADER + "#cat Daily Plan 08:00 08:05 waiting\n#align plan\n"
               "  #cat 08:01 Walk#cend\n  #cat 08:02 a\n  #cat 08:03 Run #cend\n"
               "#aend\n"},
     "bad initial position : 51\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:2:36: error: \"#cend\" is missing here: the category \"#cat"
     " Daily\" runs on to \"#align\" [missing-cend]\n"
     "s.jtq:7:1: note: \"#align\" expected here, where grouping 2 of mode"
     " \"day\" (an alignment) begins; found \"#aend\"\n"
     "s.jtq:4:14: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\"; a"
     " blank between them was surely meant [glued-keyword]\n"
     "s.jtq:7:1: note: \"#cat\" expected here, where category 2 of the"
     " alignment \"plan\" begins; found \"#aend\"\n"
     "s.jtq:5:15: error: \"#cend\" is missing here: the category \"#cat"
     " 08:02\" runs on to \"#cat\" [missing-cend]\n"
     "s.jtq:7:1: note: \"#cat\" expected here, where category 3 of the"
     " alignment \"plan\" begins; found \"#aend\"\n"),
    ("a refusal after a repair, then warnings",
     {"s.jtq": day(header="#cat Daily Plan 07:60 08:05 waiting", entries=["08:01 Walk", "08:01 Run"])},
     "bad initial position : 51\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:2:23: warning: the clock, starting at 07:60, never reaches the"
     " end time \"08:05\": the run never ends [endless-clock]\n"
     "s.jtq:2:36: error: \"#cend\" is missing here: the category \"#cat"
     " Daily\" runs on to \"#align\" [missing-cend]\n"
     "s.jtq:5:3: note: \"#align\" expected here, where grouping 2 of mode"
     " \"day\" (an alignment) begins; found \"#cat\"\n"
     "s.jtq:4:8: warning: the entry's time \"08:01\" never equals the clock"
     " (the clock runs from 07:60 without end): the entry is never shown"
     " [unseen-entry]\n"
     "s.jtq:5:8: warning: the entry's time \"08:01\" never equals the clock"
     " (the clock runs from 07:60 without end): the entry is never shown"
     " [unseen-entry]\n"),
    ("a #cat glued to the mode's name",
     {"s.jtq": DAY.replace(" day\n", " day")},
     "incomplete or none found : 31\n",
     "s.jtq:1:16: error: \"day#cat\" is \"#cat\" glued to \"day\"; a blank"
     " between them was surely meant [glued-keyword]\n"),
    ("a link and a mode name, each one edit away",
     {"s.jtq": DAY.replace("standard day", "standrd dya")},
     "bad mode source link : 30\n",
     "s.jtq:1:7: error: the mode-source link \"standrd\" is unknown; the"
     " only one is \"standard\", which was surely meant [unknown-link]\n"
     "s.jtq:1:15: error: the mode \"dya\" has no definition with kind words"
     " in \"standard.jtq\"; it defines \"day\", \"solo\" and \"late\", of"
     " which \"day\" is the nearest [unknown-mode]\n"),
    ("a time, a keyword's case and a missing #cend, all in one run",
     {"s.jtq": HEADER + "#cat Daily Plan 7:57 08:05 waiting #cend\n#align plan\n"
               "  #cat 08:01 Walk #cend\n  #Cat 08:02 Run #cend\n  #cat 08:03 Jog\n"
               "#aend\n"},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:2:17: warning: the start time \"7:57\" holds no time (hh:mm):"
     " playback draws no clock [no-time]\n"
     "s.jtq:5:3: error: \"#Cat\" is no keyword, since keywords are matched"
     " case included; \"#cat\" was surely meant [keyword-case]\n"
     "s.jtq:6:17: error: \"#cend\" is missing here: the category \"#cat"
     " 08:03\" runs on to \"#aend\" [missing-cend]\n"
     "s.jtq:6:3: note: the category opened here (\"#cat 08:03\") has no"
     " \"#cend\" before \"#aend\"\n"),
    # The category is surely closed where the next top-level one begins.
    ("a top-level category without its #cend, followed by another one",
     {"s.jtq": HEADER + "#cat Daily Plan 08:00 08:05 waiting\n#cat more #cend\n"
      "#align plan\n  #cat 08:01 Walk #cend\n#aend\n",
      "standard.jtq": "#modedef day cat cat align\n"},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:2:36: error: \"#cend\" is missing here: the category \"#cat"
     " Daily\" runs on to \"#cat\" [missing-cend]\n"
     "s.jtq:4:1: note: \"#cat\" expected here, where grouping 2 of mode \"day\""
     " (a category) begins; found \"#align\"\n"
     "s.jtq:3:1: warning: the second grouping of mode \"day\" is not the alignment"
     " of entries: every minute, playback reports \"call too specific : 83\" for each"
     " of the 1 category of the first alignment [no-schedule]\n"),
    ("the first of four entries without its #cend",
     {"s.jtq": day(entries=["08:01 Walk", "08:02 Run", "08:03 Jog", "08:04 Rest"]).replace("Walk #cend", "Walk")},
     "bad initial position : 50\n"
     "poor adherence to mode possible : 80\n",
     "s.jtq:4:18: error: \"#cend\" is missing here: the category \"#cat"
     " 08:01\" runs on to \"#cat\" [missing-cend]\n"
     "s.jtq:8:1: note: \"#cat\" expected here, where category 4 of the"
     " alignment \"plan\" begins; found \"#aend\"\n"),
    ("the link glued to the header's keyword",
     {"s.jtq": DAY.replace("#mode standard", "#modestandard")},
     "bad mode source link : 30\n",
     "s.jtq:1:1: error: \"#modestandard\" is \"#mode\" glued to"
     " \"standard\"; a blank between them was surely meant [glued-keyword]\n"
     "s.jtq:1:15: note: the mode-source link \"day\" is unknown; the only"
     " one is \"standard\"\n"),
]

# Scripts that load, and what playback would make of them.
WARNINGS = [
    ("a start time that holds no time",
     day(header="#cat Daily Plan 8:00 08:05 waiting #cend",
         entries=["08:01 Breakfast"]),
     "s.jtq:2:17: warning: the start time \"8:00\" holds no time (hh:mm):"
     " playback draws no clock [no-time]\n"),
    ("an end time that holds no time",
     day(header="#cat Daily Plan 08:00 8 waiting #cend"),
     "s.jtq:2:23: warning: the end time \"8\" holds no time (hh:mm):"
     " playback draws no clock [no-time]\n"),
    ("an end that the clock never reaches",
     day(header="#cat Daily Plan 08:00 07:59 waiting #cend",
         entries=["08:01 Breakfast"]),
     "s.jtq:2:23: warning: the clock, starting at 08:00, never reaches the"
     " end time \"07:59\": the run never ends [endless-clock]\n"),
    ("a start minute of 60 or more counts on and never wraps",
     day(header="#cat Daily Plan 08:75 09:00 waiting #cend"),
     "s.jtq:2:23: warning: the clock, starting at 08:75, never reaches the"
     " end time \"09:00\": the run never ends [endless-clock]\n"),
    ("an entry in such an hour is shown", day(
        header="#cat Daily Plan 08:75 08:80 waiting #cend",
        entries=["08:77 Late"]), ""),
    ("entries never shown: the end minute, an hour past the end,"
     " a minute of 60, a short time",
     day(entries=["08:05 Late", "09:01 Later", "08:60 Odd", "8:01 Short",
                  "08:04 Last"]),
     "s.jtq:4:8: warning: the entry's time \"08:05\" never equals the clock"
     " (the clock runs from 08:00 until 08:05): the entry is never shown [unseen-entry]\n"
     "s.jtq:5:8: warning: the entry's time \"09:01\" never equals the clock"
     " (the clock runs from 08:00 until 08:05): the entry is never shown [unseen-entry]\n"
     "s.jtq:6:8: warning: the entry's time \"08:60\" never equals the clock"
     " (the clock runs from 08:00 until 08:05): the entry is never shown [unseen-entry]\n"
     "s.jtq:7:8: warning: the entry's time \"8:01\" holds no time (hh:mm):"
     " the entry is never shown [unseen-entry]\n"),
    ("no clock when the start equals the end",
     day(header="#cat Daily Plan 08:00 08:00 waiting #cend",
         entries=["08:00 Now", "08:01 Later"]),
     "s.jtq:2:23: warning: the end time equals the start time: no clock runs,"
     " and the schedule's 2 entries are never shown [no-minute]\n"),
    ("an entry with no text",
     day(entries=["08:01"]),
     "s.jtq:4:3: warning: the entry has no text: at 08:01 playback shows"
     " \"#cend\" [no-entry-text]\n"),
    ("an entry with no time and no text that the clock reaches",
     day(header="#cat Daily Plan #c:nd #c:ne waiting #cend", entries=[""]),
     "s.jtq:2:17: warning: the start time \"#c:nd\" is not hh:mm in digits:"
     " playback reads each character as its code minus 48, so the clock"
     " starts at -79:672 [odd-time]\n"
     "s.jtq:2:23: warning: the end time \"#c:ne\" is not hh:mm in digits:"
     " playback reads each character as its code minus 48, so the clock"
     " ends at -79:673 [odd-time]\n"
     "s.jtq:4:3: warning: the entry has no time and no text: when the clock"
     " shows \"#cend\", playback reports \"queried index is too high : 20\" [empty-entry]\n"),
    ("words after the last grouping, CR LF line ends",
     day(entries=["08:01 Breakfast"], after="more words\r\n").replace(
         "\n", "\r\n"),
     "s.jtq:6:1: warning: the load reads nothing from here on: 2 words after"
     " the last grouping of mode \"day\" are ignored [ignored-words]\n"),
    ("a header category without its times",
     day(header="#cat Daily #cend"),
     "s.jtq:2:1: warning: the header category has no start time, end time"
     " or opening text: playback reports \"queried index is too high : 20\" for"
     " each and runs no clock [header-items]\n"),
    ("a header category that ends at its start time, which is then \"#cend\"",
     day(header="#cat Daily Plan #cend"),
     "s.jtq:2:1: warning: the header category has no end time or opening"
     " text: playback reports \"queried index is too high : 20\" for each and"
     " runs no clock [header-items]\n"),
    ("a first grouping that is an alignment",
     "#mode standard solo\n#align plan #cat 08:01 a #cend #aend\n",
     "s.jtq:2:1: warning: the first grouping is not the header category"
     " (title, subtitle, start time, end time, opening text): playback"
     " reports \"object in category not given : 82\" for each of its five"
     " items and runs no clock [no-header-category]\n"),
    ("a second grouping that is a category",
     "#mode standard late\n#cat Daily Plan 08:00 08:05 waiting #cend\n"
     "#cat more #cend\n#align plan #cat 08:01 a #cend #cat 08:02 b #cend"
     " #aend\n",
     "s.jtq:3:1: warning: the second grouping of mode \"late\" is not the"
     " alignment of entries: every minute, playback reports"
     " \"call too specific : 83\" for each of the 2 categories of the first"
     " alignment [no-schedule]\n"),
    ("an #aend typed for an entry's #cend",
     day(entries=["08:01 Walk", "08:03 Run"]).replace("Walk #cend", "Walk #aend"),
     "s.jtq:4:19: warning: this \"#aend\" stands for the entry's \"#cend\":"
     " the entry \"#cat 08:03\" after it becomes words of the entry \"#cat"
     " 08:01\" and is never shown [aend-for-cend]\n"),
    ("an entry text of several words",
     day(entries=["08:01 Walk the dog"]),
     "s.jtq:4:19: warning: the entry's text has 3 words, but playback shows"
     " only the first, \"Walk\" [multi-word-text]\n"),
    ("an entry text of two words",
     day(entries=["08:01 Walk dogs"]),
     "s.jtq:4:19: warning: the entry's text has 2 words, but playback shows"
     " only the first, \"Walk\" [multi-word-text]\n"),
    ("a header category with no opening text",
     day(header="#cat Daily Plan 08:00 08:05 #cend", entries=["08:01 Walk"]),
     "s.jtq:2:1: warning: the header category has no opening text: playback"
     " shows \"#cend\" in its place [no-opening-text]\n"),
    ("two entries at the same minute: the first is never seen",
     day(entries=["08:01 Walk", "08:01 Run", "08:01 Jog", "08:03 Rest"]),
     "s.jtq:4:14: warning: the entry \"08:01 Walk\" is never seen: at 08:01,"
     " the entry \"08:01 Run\" is shown after it in the same minute"
     " [hidden-entry]\n"
     "s.jtq:5:14: note: the entry \"Run\" shown after it\n"
     "s.jtq:5:14: warning: the entry \"08:01 Run\" is never seen: at 08:01,"
     " the entry \"08:01 Jog\" is shown after it in the same minute"
     " [hidden-entry]\n"
     "s.jtq:6:14: note: the entry \"Jog\" shown after it\n"),
    ("a text wider than the blanks before each entry",
     day(entries=["08:01 " + "w" * 39, "08:02 short", "08:03 " + "x" * 38, "08:04 y"]),
     "s.jtq:4:14: warning: the text"
     " \"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\" is 39 characters wide,"
     " more than the 38 blanks that playback writes before each entry: its"
     " tail stays on the screen behind the shorter text \"short\" that"
     " follows it [wide-text]\n"),
    ("a text of ideographs, two columns each on the screen",
     day(entries=["08:01 " + "\u4e2d" * 20, "08:02 short", "08:03 " + "\u4e2d" * 19,
                  "08:04 y"]),
     # The C locale shows the bytes of the text escaped, the first 39 of them.
     "s.jtq:4:14: warning: the text \"" + "\\xE4\\xB8\\xAD" * 13 + "...\" is 40"
     " characters wide,"
     " more than the 38 blanks that playback writes before each entry: its"
     " tail stays on the screen behind the shorter text \"short\" that"
     " follows it [wide-text]\n"),
    ("an entry time that is not all digits, as playback reads it",
     day(entries=["07:4C Late", "08:0C Odd"]),
     "s.jtq:4:8: warning: the entry's time \"07:4C\" (read as 07:59) never"
     " equals the clock (the clock runs from 08:00 until 08:05): the entry"
     " is never shown [unseen-entry]\n"
     "s.jtq:5:8: warning: the entry's time \"08:0C\" (read as 08:19) never"
     " equals the clock (the clock runs from 08:00 until 08:05): the entry"
     " is never shown [unseen-entry]\n"),
    ("a start time that is not all digits",
     day(header="#cat Daily Plan 07:5A 08:05 waiting #cend"),
     "s.jtq:2:17: warning: the start time \"07:5A\" is not hh:mm in digits:"
     " playback reads each character as its code minus 48, so the clock"
     " starts at 07:67 [odd-time]\n"
     "s.jtq:2:23: warning: the clock, starting at 07:67, never reaches the"
     " end time \"08:05\": the run never ends [endless-clock]\n"),
    ("a clock value of 10 or more in a message",
     day(header="#cat Daily Plan 10:09 10:05 waiting #cend"),
     "s.jtq:2:23: warning: the clock, starting at 10:09, never reaches the"
     " end time \"10:05\": the run never ends [endless-clock]\n"),
    ("a start minute of exactly 60",
     day(header="#cat Daily Plan 08:60 09:00 waiting #cend"),
     "s.jtq:2:23: warning: the clock, starting at 08:60, never reaches the"
     " end time \"09:00\": the run never ends [endless-clock]\n"),
    # A keyword written amiss in a script that loads is an error at its
    # word, and what it costs is said in its notes.
    ("a keyword in another case after the last entry",
     day(entries=["08:01 Walk"]).replace("#aend", "#Cat 08:02 Run #cend #aend"),
     "s.jtq:5:1: error: \"#Cat\" is no keyword, since keywords are matched"
     " case included; \"#cat\" was surely meant [keyword-case]\n"
     "s.jtq:5:6: note: the load reads nothing from here on: 4 words after"
     " the last grouping of mode \"day\" are ignored\n"
     "s.jtq:5:1: note: the load takes \"#Cat\", the word after the last"
     " category of the alignment \"plan\", for its \"#aend\"\n"),
    ("a keyword one edit away after the last entry",
     day(entries=["08:01 Walk", "08:03 Run"]).replace("#cat 08:03", "#cta 08:03"),
     "s.jtq:5:3: error: \"#cta\" is no keyword; \"#cat\" was surely meant"
     " [misspelled-keyword]\n"
     "s.jtq:5:8: note: the load reads nothing from here on: 4 words after"
     " the last grouping of mode \"day\" are ignored\n"
     "s.jtq:5:3: note: the load takes \"#cta\", the word after the last"
     " category of the alignment \"plan\", for its \"#aend\"\n"),
    ("a #cend and the #cat after it both written amiss",
     day(entries=["08:01 Walk", "08:03 Run"]).replace("Walk #cend\n  #cat",
                                                      "Walk #cedn\n  #CAT"),
     "s.jtq:4:19: error: \"#cedn\" is no keyword; \"#cend\" was surely meant"
     " [misspelled-keyword]\n"
     "s.jtq:4:19: note: the entry's text has 5 words, but playback shows only the"
     " first, \"Walk\"\n"
     "s.jtq:5:3: error: \"#CAT\" is no keyword, since keywords are matched case"
     " included; \"#cat\" was surely meant [keyword-case]\n"),
    ("a #cend glued to the text, then a #cat in another case",
     day(entries=["08:01 Eggs", "08:03 Run", "08:04 Rest"]).replace(
         "Eggs #cend\n  #cat", "Eggs#cend\n  #CAT"),
     "s.jtq:4:14: error: \"Eggs#cend\" is \"#cend\" glued to \"Eggs\"; a blank"
     " between them was surely meant [glued-keyword]\n"
     "s.jtq:5:3: error: \"#CAT\" is no keyword, since keywords are matched case"
     " included; \"#cat\" was surely meant [keyword-case]\n"
     "s.jtq:5:3: note: the entry's text has 4 words, but playback shows only the"
     " first, \"Eggs#cend\"\n"),
    ("a header keyword one edit away, which the load never compares",
     day(entries=["08:01 Walk"]).replace("#mode", "#mdoe"),
     "s.jtq:1:1: error: \"#mdoe\" is no keyword; \"#mode\" was surely meant"
     " [misspelled-keyword]\n"),
    # Not surely a keyword: its repair would not let the script load, or
    # what was meant around it is not certain.
    ("a #cat glued after a word after the last entry",
     day(entries=["08:01 Walk"]).replace("#aend", "Run#cat 08:02 Jog #cend #aend"),
     "s.jtq:5:9: warning: the load reads nothing from here on: 4 words after"
     " the last grouping of mode \"day\" are ignored [ignored-words]\n"
     "s.jtq:5:1: note: the load takes \"Run#cat\", the word after the last"
     " category of the alignment \"plan\", for its \"#aend\"\n"),
    ("a #cend written amiss before more text",
     day(entries=["08:01 Walk #cedn fast"]),
     "s.jtq:4:19: warning: the entry's text has 3 words, but playback shows"
     " only the first, \"Walk\" [multi-word-text]\n"
     "s.jtq:4:19: note: \"#cedn\" is no keyword; \"#cend\" was surely meant\n"),
    ("one word after the last grouping",
     DAY + "more",
     "s.jtq:7:1: warning: the load reads nothing from here on: 1 word after"
     " the last grouping of mode \"day\" is ignored [ignored-words]\n"),
    ("a quoted word with a backslash and a ~, longer than the quoted part",
     day(entries=["08:01 a\\b~" + "c" * 40, "08:02 y"]),
     "s.jtq:4:14: warning: the text"
     " \"a\\\\b~cccccccccccccccccccccccccccccccccccc...\" is 44 characters"
     " wide, more than the 38 blanks that playback writes before each entry:"
     " its tail stays on the screen behind the shorter text \"y\" that"
     " follows it [wide-text]\n"),
    ("an entry time that is not all digits, shown where playback reads it",
     day(header="#cat Daily Plan 07:57 08:05 waiting #cend", entries=["07:4C Late"]),
     "s.jtq:4:8: warning: the entry's time \"07:4C\" is not hh:mm in digits:"
     " playback reads each character as its code minus 48, so the entry is"
     " shown at 07:59 [odd-time]\n"),
    ("an entry's #cend missing before a #cat in another case",
     day(entries=["08:01 Walk", "08:03 Run"]).replace("Walk #cend\n  #cat", "Walk\n  #Cat"),
     "s.jtq:5:3: warning: the entry's text has 4 words, but playback shows"
     " only the first, \"Walk\" [multi-word-text]\n"
     "s.jtq:5:3: note: \"#Cat\" is no keyword, since keywords are matched"
     " case included; \"#cat\" was surely meant\n"),
    ("a #cat glued to the #cend before it",
     day(entries=["08:01 Walk #cend#cat 08:03 Run"]),
     "s.jtq:4:19: error: \"#cend#cat\" is \"#cend\" glued to \"#cat\"; a"
     " blank between them was surely meant [glued-keyword]\n"
     "s.jtq:4:19: note: the entry's text has 4 words, but playback shows"
     " only the first, \"Walk\"\n"),
]


class Refusals(unittest.TestCase):
    def test_each_refusal_gives_its_reports_and_its_place(self):
        for label, files, reports, error in REFUSALS:
            with self.subTest(label):
                files = dict(files)
                files.setdefault("standard.jtq", STANDARD)
                files = {k: v for k, v in files.items() if v is not None}
                out, err, rc = check(files, "s.jtq")
                self.assertEqual(out, reports + FATAL)
                self.assertEqual(err, error)
                self.assertEqual(rc, 1)

    def test_files_that_are_not_regular_files(self):
        # Each is refused at once, with a finding that says what it is; the
        # mode source checked as a FILE of its own says so too.
        loop = ("loop", None)
        cases = [
            ("a script that is a named pipe", "s.jtq", "fifo", "s.jtq", "bad stream : 10\n",
             "s.jtq:1:1: error: this is a named pipe (FIFO), not a regular file; only"
             " regular files are read [not-a-file]\n"),
            ("a script that is a link to /dev/zero", "s.jtq", "/dev/zero", "s.jtq",
             "bad stream : 10\n",
             "s.jtq:1:1: error: this is a device, not a regular file; only regular files"
             " are read [not-a-file]\n"),
            ("a script in a loop of links", "s.jtq", loop, "s.jtq", "bad stream : 10\n",
             "s.jtq:1:1: error: this is a loop of symbolic links, not a regular file;"
             " only regular files are read [not-a-file]\n"),
            ("a mode source that is a link to /dev/zero", "standard.jtq", "/dev/zero",
             "s.jtq", "mode source bad stream : 11\n",
             "s.jtq:1:7: error: the mode source \"standard.jtq\" is a device, not a regular"
             " file; only regular files are read [mode-source-not-a-file]\n"),
            ("a mode source in a loop of links", "standard.jtq", loop, "s.jtq",
             "mode source bad stream : 11\n",
             "s.jtq:1:7: error: the mode source \"standard.jtq\" is a loop of symbolic"
             " links, not a regular file; only regular files are read"
             " [mode-source-not-a-file]\n"),
            ("the mode source checked itself, a named pipe", "standard.jtq", "fifo",
             "standard.jtq", "",
             "standard.jtq:1:1: error: this is a named pipe (FIFO), not a regular file;"
             " only regular files are read [not-a-file]\n"),
        ]
        for label, name, what, checked, reports, error in cases:
            with self.subTest(label):
                files = {"s.jtq": DAY, "standard.jtq": STANDARD}
                del files[name]
                with make_dir(files) as cwd:
                    path = os.path.join(cwd, name)
                    if what == "fifo":
                        os.mkfifo(path)
                    elif what == loop:
                        os.symlink(name + ".other", path)
                        os.symlink(name, path + ".other")
                    else:
                        os.symlink(what, path)
                    started = time.monotonic()
                    proc = subprocess.run([jtq_e2e.JTQ, "--check", checked], cwd=cwd,
                                          capture_output=True, stdin=subprocess.DEVNULL,
                                          timeout=30, env=locale_env("C"))
                    self.assertLess(time.monotonic() - started, 1.0)
                self.assertEqual(proc.stdout.decode(), reports + (FATAL if reports else ""))
                self.assertEqual(without_summary(proc.stderr.decode()), error)
                self.assertEqual(proc.returncode, 1)

    def test_the_check_stops_after_fifty_errors(self):
        script = day(entries=["08:01 a%d#cend" % i for i in range(55)]).replace(
            "#cend #cend", "#cend")
        out, err, rc = check({"standard.jtq": STANDARD, "s.jtq": script}, "s.jtq")
        self.assertEqual((out, rc), ("no category termination : 53\n"
                                     "poor adherence to mode possible : 80\n" + FATAL, 1))
        lines = err.splitlines()
        self.assertEqual(sum(": error: " in line for line in lines), 50)
        self.assertEqual(lines[-3:], [
            "s.jtq:53:14: error: \"a49#cend\" is \"#cend\" glued to \"a49\"; a blank"
            " between them was surely meant [glued-keyword]",
            "s.jtq:53:3: note: the category opened here (\"#cat 08:01\") has no"
            " \"#cend\" before \"#aend\"",
            "s.jtq:53:14: note: too many errors: the check stops here"])

    def test_a_script_gone_before_its_places_are_found(self):
        # Two passes read the script, and then there is no file: its
        # findings keep their text, at line 1.
        script = day(entries=["08:01 Walk the dog"])
        out, rc, err = run_with_vanishing_file(
            {"standard.jtq": STANDARD}, "s.jtq", script, "", args=("--check", "s.jtq"),
            with_stderr=True, passes=2, env=locale_env("C"))
        err = without_summary(err)
        self.assertEqual((out, rc), (b"", 0))
        self.assertEqual(err, b"s.jtq:1:1: warning: the entry's text has 3 words, but"
                              b" playback shows only the first, \"Walk\" [multi-word-text]\n")

    def test_a_file_gone_before_its_second_pass(self):
        cases = [
            ("the script", {"standard.jtq": STANDARD}, "s.jtq", DAY,
             b"bad stream : 10\nbad mode source link : 30\n",
             b"s.jtq:1:1: error: the script could not be read again for its second"
             b" pass (it changed or went away after its words were counted)"
             b" [changed-script]\n"),
            ("the mode source", {"s.jtq": DAY}, "standard.jtq", STANDARD,
             b"mode source bad stream : 11\n",
             b"s.jtq:1:7: error: the mode source \"standard.jtq\" could not be"
             b" read again for its second pass (it changed or went away after"
             b" its kinds were counted) [changed-mode-source]\n"),
        ]
        # A named pipe in the mode source's place is a change too, not a
        # mode source that was never a file.
        cases.append(("the mode source, a named pipe then",) + cases[1][1:])
        for label, files, gone, text, reports, error in cases:
            with self.subTest(label):
                out, rc, err = run_with_vanishing_file(
                    files, gone, text, "", args=("--check", "s.jtq"),
                    with_stderr=True, as_fifo=label.endswith("then"))
                err = without_summary(err)
                self.assertEqual(out, reports + FATAL.encode())
                self.assertEqual(err, error)
                self.assertEqual(rc, 1)


class Warnings(unittest.TestCase):
    def test_each_warning_gives_its_place(self):
        for label, script, warnings in WARNINGS:
            with self.subTest(label):
                out, err, rc = check({"standard.jtq": STANDARD, "s.jtq": script},
                                     "s.jtq")
                self.assertEqual(out, "")
                self.assertEqual(err, warnings)
                self.assertEqual(rc, 0)

    def test_a_clock_that_runs_no_minute_with_no_entries_to_hide(self):
        # With no schedule alignment, or an empty one, no entry goes unseen.
        standard = "#modedef one\ncat\n#modedef day\ncat align\n"
        header = "#cat Daily Plan 08:00 08:00 waiting #cend\n"
        for label, script in (
                ("no schedule alignment", "#mode standard one\n" + header),
                ("an empty schedule", HEADER + header + "#align plan #aend\n")):
            with self.subTest(label):
                self.assertEqual(check({"standard.jtq": standard, "s.jtq": script}, "s.jtq"),
                                 ("", "", 0))

    def test_clock_values_below_ten_have_a_leading_zero(self):
        script = day(header="#cat Daily Plan 09:09 09:05 waiting #cend")
        self.assertEqual(check({"standard.jtq": STANDARD, "s.jtq": script}, "s.jtq"),
                         ("", "s.jtq:2:23: warning: the clock, starting at 09:09, never"
                          " reaches the end time \"09:05\": the run never ends"
                          " [endless-clock]\n", 0))

    def test_strict_counts_warnings_as_errors(self):
        files = {"standard.jtq": STANDARD, "s.jtq": day(entries=["08:01"])}
        out, err, rc = check(files, "s.jtq", args=("--check", "--strict"))
        self.assertEqual((out, rc), ("", 1))
        self.assertIn("warning: the entry has no text", err)

    def test_schedule_played_as_meant_gives_nothing(self):
        examples = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "examples")
        files = {}
        for name in ("day.jtq", "standard.jtq"):
            with open(os.path.join(examples, name), "rb") as f:
                files[name] = f.read()
        for args in (("--check",), ("--check", "--strict")):
            self.assertEqual(check(files, "day.jtq", args=args), ("", "", 0))
        self.assertEqual(check({"standard.jtq": STANDARD, "s.jtq": DAY}, "s.jtq"),
                         ("", "", 0))


class OnATerminal(unittest.TestCase):
    def test_the_caret_counts_the_columns_that_the_terminal_draws(self):
        # Each CJK character and the emoji take two columns; the caret and
        # the fix stand under the word as the terminal draws the line.
        files = {"standard.jtq": STANDARD,
                 "s.jtq": day(entries=["08:01 \u4e2d\u6587#cend", "08:02 \U0001F600 x"])
                 .replace("#cend #cend", "#cend").replace(" x #cend", " x#cend")}
        out, err, rc = check_on_terminal(files, "s.jtq", charset="C.UTF-8")
        self.assertEqual(rc, 1)
        lines = err.split("\n")
        self.assertEqual(lines[:4], [
            "s.jtq:4:14: error: \"\u4e2d\u6587#cend\" is \"#cend\" glued to"
            " \"\u4e2d\u6587\"; a blank between them was surely meant [glued-keyword]",
            "   4 |   #cat 08:01 \u4e2d\u6587#cend",
            "     |              ^~~~~~~~~",
            "     |              \u4e2d\u6587 #cend"])
        glued = lines.index("   5 |   #cat 08:02 \U0001F600 x#cend")
        self.assertEqual(lines[glued + 1:glued + 3], ["     |                 ^~~~~~",
                                                      "     |                 x #cend"])

    def test_the_source_line_a_caret_and_the_fix(self):
        files = {"standard.jtq": STANDARD,
                 "s.jtq": day(header="#cat Daily Plan 08:00 08:05 waiting",
                              entries=["08:01 Walk#", "08:02\ta", "08:03 Run #cend"])
                 .replace("Walk# #cend", "Walk#cend").replace("\ta #cend", "\ta")
                 .replace("Run #cend #cend", "Run #cend")}
        out, err, rc = check_on_terminal(files, "s.jtq")
        self.assertEqual((out, rc), ("bad initial position : 51\n"
                                     "poor adherence to mode possible : 80\n" + FATAL, 1))
        self.assertEqual(err.split("\n"), [
            "s.jtq:2:36: error: \"#cend\" is missing here: the category \"#cat"
            " Daily\" runs on to \"#align\" [missing-cend]",
            "   2 | #cat Daily Plan 08:00 08:05 waiting",
            "     |                                    ^",
            "     |                                     #cend",
            "s.jtq:7:1: note: \"#align\" expected here, where grouping 2 of mode"
            " \"day\" (an alignment) begins; found \"#aend\"",
            "   7 | #aend",
            "     | ^~~~~",
            "s.jtq:4:14: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\"; a"
            " blank between them was surely meant [glued-keyword]",
            "   4 |   #cat 08:01 Walk#cend",
            "     |              ^~~~~~~~~",
            "     |              Walk #cend",
            "s.jtq:7:1: note: \"#cat\" expected here, where category 2 of the"
            " alignment \"plan\" begins; found \"#aend\"",
            "   7 | #aend",
            "     | ^~~~~",
            "s.jtq:5:15: error: \"#cend\" is missing here: the category \"#cat"
            " 08:02\" runs on to \"#cat\" [missing-cend]",
            "   5 |   #cat 08:02 a",
            "     |               ^",
            "     |                #cend",
            "s.jtq:7:1: note: \"#cat\" expected here, where category 3 of the"
            " alignment \"plan\" begins; found \"#aend\"",
            "   7 | #aend",
            "     | ^~~~~",
            ""])


class SeveralFiles(unittest.TestCase):
    def test_each_report_belongs_to_its_file(self):
        files = {"standard.jtq": STANDARD, "good.jtq": DAY,
                 "bad.jtq": DAY.replace("#aend\n", "")}
        out, err, rc = check(files, "good.jtq", "bad.jtq", "gone.jtq")
        # With several FILEs, every line names its file: the run's too.
        self.assertEqual(out, "bad.jtq: no alignment termination : 54\n"
                              "bad.jtq: poor adherence to mode possible : 80\n"
                              "bad.jtq: " + FATAL +
                              "gone.jtq: bad stream : 10\ngone.jtq: " + FATAL)
        self.assertEqual(err, "bad.jtq:5:24: error: \"#aend\" is missing here:"
                              " the alignment \"#align plan\" runs on to the end"
                              " of the script [missing-aend]\n"
                              "bad.jtq:3:1: note: the alignment opened here"
                              " (\"#align plan\") has no \"#aend\" before the end"
                              " of the script\n"
                              "gone.jtq:1:1: error: there is no such file"
                              " [no-such-file]\n")
        self.assertEqual(rc, 1)


    def test_each_file_alone_decides_its_findings(self):
        files = {"standard.jtq": STANDARD, "good.jtq": DAY, "sub/x": "",
                 "warned.jtq": day(entries=["08:01 Walk the dog"]),
                 "typo.jtq": day(entries=["08:01 Walk", "08:03 Run"]).replace(
                     "#cat 08:03", "#cta 08:03")}
        typo = ("typo.jtq:5:3: error: \"#cta\" is no keyword; \"#cat\" was surely meant"
                " [misspelled-keyword]\n")
        cases = [
            ("a directory among the FILEs", ("sub", "good.jtq"),
             "sub: bad stream : 10\nsub: " + FATAL,
             "sub:1:1: error: this is a directory, not a file [directory]\n", 1),
            ("a refused file before a clean one", ("gone.jtq", "good.jtq"),
             "gone.jtq: bad stream : 10\ngone.jtq: " + FATAL,
             "gone.jtq:1:1: error: there is no such file [no-such-file]\n", 1),
            # "-" is the script on standard input, here empty.
            ("- is standard input", ("-",),
             "current object is too high : 21\nbad mode source link : 30\n" + FATAL,
             "<stdin>:1:1: error: the script ends after 0 words, before its header"
             " \"#mode standard NAME\" is complete [short-header]\n", 1),
            ("--strict after -- is a FILE", ("warned.jtq", "--", "--strict"),
             "--strict: bad stream : 10\n--strict: " + FATAL,
             "warned.jtq:4:19: warning: the entry's text has 3 words, but playback"
             " shows only the first, \"Walk\" [multi-word-text]\n"
             "--strict:1:1: error: there is no such file [no-such-file]\n", 1),
            ("--strict among the FILEs", ("good.jtq", "--strict", "warned.jtq"), "",
             "warned.jtq:4:19: warning: the entry's text has 3 words, but playback"
             " shows only the first, \"Walk\" [multi-word-text]\n", 1),
            ("a warning silenced", ("--ignore=wide-text,multi-word-text",
                                    "--strict", "warned.jtq"), "", "", 0),
            # The mistake is not silenced with what it costs, nor is the
            # run's verdict changed by it; --strict counts it.
            ("a keyword written amiss, what it costs silenced",
             ("--ignore=ignored-words", "typo.jtq"), "", typo, 0),
            ("a keyword written amiss, --strict", ("--strict", "typo.jtq"), "",
             typo + "typo.jtq:5:8: note: the load reads nothing from here on: 4 words after"
             " the last grouping of mode \"day\" are ignored\n"
             "typo.jtq:5:3: note: the load takes \"#cta\", the word after the last"
             " category of the alignment \"plan\", for its \"#aend\"\n", 1),
            ("the mistake silenced, and what it costs with it",
             ("--ignore=misspelled-keyword", "typo.jtq"), "", "", 0),
        ]
        for label, names, out, err, rc in cases:
            with self.subTest(label):
                self.assertEqual(check(files, *names), (out, err, rc))

    def test_the_mode_source_is_checked_as_one(self):
        source = ("#modedef day\ncat align\n#modedef day\ncat\n"
                  "#modedef empty\n#modedef odd cat row\n")
        warnings = ("%s:3:10: warning: the mode \"day\" is defined again here: a run"
                    " counts the kind words of the last definition that it examines"
                    " and reads that many from each one, so a script that names it"
                    " is refused (\"invalid data grouping tag : 22\")"
                    " [mode-defined-twice]\n"
                    "%s:1:10: note: the first definition of \"day\"\n"
                    "%s:5:10: warning: the mode \"empty\" has no kind words: a"
                    " script that names it is refused [empty-mode]\n"
                    "%s:6:18: warning: this word of the mode \"odd\" is no grouping"
                    " kind; the kinds are \"cat\" and \"align\": a script that names"
                    " the mode is refused [not-a-kind]\n")
        for name in ("standard.jtq", "sub/standard.jtq"):
            with self.subTest(name):
                files = {"standard.jtq": STANDARD, name: source}
                self.assertEqual(check(files, name), ("", warnings % ((name,) * 4), 0))
                self.assertEqual(check(files, name, args=("--check", "--strict"))[2], 1)
        self.assertEqual(check({"s.jtq": DAY, "standard.jtq": STANDARD}, "standard.jtq"),
                         ("", "", 0))

    def test_a_kind_word_written_amiss_in_the_mode_source(self):
        cases = [
            ("in another case", "Align", "align",
             ", since kinds are matched case included"),
            ("two letters swapped", "cta", "cat", ""),
            ("a letter dropped", "alig", "align", ""),
        ]
        for label, word, kind, why in cases:
            with self.subTest(label):
                files = {"standard.jtq": "#modedef day\ncat " + word + "\n"}
                self.assertEqual(check(files, "standard.jtq"),
                                 ("", "standard.jtq:2:5: warning: \"%s\" is no grouping kind"
                                  " of the mode \"day\"%s; \"%s\" was surely meant: a"
                                  " script that names the mode is refused"
                                  " [misspelled-kind]\n" % (word, why, kind), 0))

    def test_what_a_run_takes_for_a_mode_defined_again(self):
        cases = [
            ("apart: the last counts", "#modedef day cat align\n#modedef x cat\n"
             "#modedef day align\n", "#modedef day align\n".find("day") + 1, 3,
             "so it takes \"align\""),
            ("right after it: the first counts", "#modedef day cat\n#modedef day cat Align\n",
             10, 2, "so it takes \"cat\""),
        ]
        for label, source, column, line, takes in cases:
            with self.subTest(label):
                out, err, rc = check({"standard.jtq": source}, "standard.jtq")
                self.assertEqual((out, rc), ("", 0))
                self.assertEqual(err.splitlines()[0],
                                 "standard.jtq:%d:%d: warning: the mode \"day\" is defined"
                                 " again here: a run counts the kind words of the last"
                                 " definition that it examines and reads that many from"
                                 " each one, %s [mode-defined-twice]" % (line, column, takes))

    def test_a_long_name_is_no_error(self):
        for length in (63, 64, 200):
            with self.subTest(length):
                with make_dir({"standard.jtq": STANDARD}) as cwd:
                    name = "n" * (length - 4) + ".jtq"
                    with open(os.path.join(cwd, name), "w") as f:
                        f.write(day(entries=["08:01 Walk the dog"]))
                    path = os.path.join(cwd, name)
                    proc = subprocess.run([jtq_e2e.JTQ, "--check", name, path],
                                          capture_output=True, cwd=cwd, timeout=60)
                self.assertEqual(proc.returncode, 0)
                self.assertEqual(proc.stdout, b"")
                lines = without_summary(proc.stderr).decode().splitlines()
                self.assertEqual([line.split(":4:19: warning:")[0] for line in lines],
                                 [name, path])

    def test_words_and_names_as_the_locale_shows_them(self):
        script = DAY.replace(" day", " d\xe0y")
        error = ("%s:1:16: error: the mode \"%s\" has no definition with kind words"
                 " in \"standard.jtq\"; it defines \"day\", \"solo\" and \"late\""
                 " [unknown-mode]\n"
                 "%s:1:16: note: no repair of this is certain: the check stops here\n")
        name = "\x1b[31m\xe0.jtq"
        shown = "\\x1B[31m\xc3\xa0.jtq"
        cases = [
            ("C", "d\\xC3\\xA0y"),
            ("C.UTF-8", "d\xc3\xa0y"),
            ("en_US.utf8", "d\xc3\xa0y"),
        ]
        for charset, word in cases:
            with self.subTest(charset):
                with make_dir({"standard.jtq": STANDARD}) as cwd:
                    with open(os.path.join(os.fsencode(cwd), name.encode()), "w", encoding="utf-8") as f:
                        f.write(script)
                    proc = subprocess.run([jtq_e2e.JTQ, "--check", name.encode()],
                                          capture_output=True, cwd=cwd, timeout=60,
                                          env=locale_env(charset))
                self.assertEqual(proc.returncode, 1)
                self.assertEqual(without_summary(proc.stderr.decode("latin-1")),
                                 error % (shown, word, shown))


class ThroughAPipe(unittest.TestCase):
    """On Linux the check enlarges the pipe that its findings go to, so
    that megabytes of them cross it while the reader reads."""

    F_GETPIPE_SZ = 1032

    def test_the_pipe_of_the_findings_holds_a_megabyte(self):
        if not sys.platform.startswith("linux") or jtq_e2e.JTQ.lower().endswith(".exe"):
            self.skipTest("pipes are enlarged on Linux")
        with open("/proc/sys/fs/pipe-max-size") as f:
            wanted = min(1 << 20, int(f.read()))
        with make_dir({"s.jtq": DAY, "standard.jtq": STANDARD}) as cwd:
            proc = subprocess.Popen([jtq_e2e.JTQ, "--check", "s.jtq"], cwd=cwd,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, env=locale_env("C"))
            try:
                proc.stderr.read()
                self.assertEqual(proc.wait(timeout=60), 0)
                self.assertGreaterEqual(
                    fcntl.fcntl(proc.stderr.fileno(), self.F_GETPIPE_SZ), wanted)
            finally:
                proc.stderr.close()


class CommandLine(unittest.TestCase):
    def test_help_and_version(self):
        out, err, rc = check({}, args=("--help",))
        self.assertEqual((err, rc), ("", 0))
        self.assertTrue(out.startswith("usage: jtq [FILE]\n"), out)
        self.assertIn("--check [--strict] [--ignore=CODE[,CODE...]] FILE...", out)
        self.assertIn("\n       jtq --lsp\n", out)
        for told in ("standard.jtq", "until a key is pressed", "Exit status: 0",
                     "2 a usage error", "3 --check", "255"):
            self.assertIn(told, out)
        self.assertEqual(check({}, args=("--version",)), ("jtq 1.0.0\n", "", 0))

    def test_usage_errors(self):
        cases = [
            ("unknown option", ("--bogus",), "jtq: unknown option --bogus\n"),
            ("an unknown option of one letter", ("--check", "-x"), "jtq: unknown option -x\n"),
            ("an unknown option holding bytes above 127, in the C locale", ("--caf\xe9",),
             "jtq: unknown option --caf\\xC3\\xA9\n"),
            ("an unknown option holding controls", ("--\x1b]0;x\x07\x7f",),
             "jtq: unknown option --\\x1B]0;x\\x07\\x7F\n"),
            ("no FILE", ("--check",), "jtq: --check needs at least one FILE\n"),
            ("two FILEs without --check", ("s.jtq", "s.jtq"),
             "jtq: only one FILE can be played\n"),
            ("--strict alone", ("--strict",), "jtq: --strict needs --check\n"),
            ("--lsp with a FILE", ("--lsp", "s.jtq"), "jtq: --lsp takes no other argument\n"),
            ("--lsp with --check", ("--check", "--lsp", "s.jtq"),
             "jtq: --lsp takes no other argument\n"),
        ]
        for label, args, first in cases:
            with self.subTest(label):
                out, err, rc = check({"s.jtq": DAY, "sub/x": ""}, args=args)
                self.assertEqual((out, rc), ("", 2))
                self.assertTrue(err.startswith(first + "usage: jtq [FILE]\n"), err)

    def test_a_name_after_double_dash_is_a_file(self):
        out, err, rc = check({"standard.jtq": STANDARD, "-s.jtq": DAY},
                             args=("--check", "--", "-s.jtq"))
        self.assertEqual((out, err, rc), ("", "", 0))


    def test_options_in_any_order(self):
        files = {"standard.jtq": STANDARD, "s.jtq": DAY}
        help_text = check({}, args=("--help",))[0]
        cases = [
            ("--check after the FILE", ("s.jtq", "--check"), ("", "", 0)),
            ("--help after --check", ("--check", "--help"), (help_text, "", 0)),
            ("--version first of all", ("--version", "--check", "x", "--help"),
             ("jtq 1.0.0\n", "", 0)),
        ]
        for label, args, result in cases:
            with self.subTest(label):
                self.assertEqual(check(files, args=args), result)

    def test_ignore_names_codes_that_exist(self):
        cases = [
            ("an unknown code", ("--check", "--ignore=hidden-entry,nope", "s.jtq"),
             "jtq: unknown finding code \"nope\" in --ignore=hidden-entry,nope\n"),
            ("an empty list", ("--check", "--ignore=", "s.jtq"),
             "jtq: unknown finding code \"\" in --ignore=\n"),
            ("--ignore without --check", ("--ignore=hidden-entry", "s.jtq"),
             "jtq: --ignore needs --check\n"),
        ]
        for label, args, first in cases:
            with self.subTest(label):
                out, err, rc = check({"s.jtq": DAY}, args=args)
                self.assertEqual((out, rc), ("", 2))
                self.assertTrue(err.startswith(first + "usage: jtq [FILE]\n"), err)

    def test_max_errors_takes_a_count_from_zero_to_a_million(self):
        files = {"standard.jtq": STANDARD, "s.jtq": DAY}
        for count in ("0", "1", "1000000"):
            with self.subTest(count):
                self.assertEqual(check(files, args=("--check", "--max-errors=" + count, "s.jtq")),
                                 ("", "", 0))
        cases = [
            ("one past a million", ("--check", "--max-errors=1000001", "s.jtq"),
             "jtq: --max-errors takes a count from 0 (no limit) to 1000000,"
             " not --max-errors=1000001\n"),
            ("more digits than a million has", ("--check", "--max-errors=99999999", "s.jtq"),
             "jtq: --max-errors takes a count from 0 (no limit) to 1000000,"
             " not --max-errors=99999999\n"),
            ("no count", ("--check", "--max-errors=", "s.jtq"),
             "jtq: --max-errors takes a count from 0 (no limit) to 1000000, not --max-errors=\n"),
            ("a sign", ("--check", "--max-errors=-1", "s.jtq"),
             "jtq: --max-errors takes a count from 0 (no limit) to 1000000, not --max-errors=-1\n"),
            ("--max-errors without --check", ("--max-errors=5", "s.jtq"),
             "jtq: --max-errors needs --check\n"),
        ]
        for label, args, first in cases:
            with self.subTest(label):
                out, err, rc = check(files, args=args)
                self.assertEqual((out, rc), ("", 2))
                self.assertTrue(err.startswith(first + "usage: jtq [FILE]\n"), err)

    def test_the_manual_page_lists_every_code(self):
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
        with open(os.path.join(root, "check", "finding_table.cpp")) as f:
            codes = re.findall(r'^  \{jtqFindingId::\w+, "([a-z-]+)", [EW],', f.read(), re.M)
        with open(os.path.join(root, "man", "jtq.1")) as f:
            page = f.read().replace("\\-", "-")
        section = page[page.index(".SS Finding codes"):]
        section = section[:section.index("\n.SH ")]
        listed = re.findall(r'^\.TP\n\.B (\S+)$', section, re.M)
        self.assertGreater(len(codes), 10)
        self.assertEqual(sorted(listed), sorted(codes))

if __name__ == "__main__":
    jtq_e2e.main()
