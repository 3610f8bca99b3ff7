#!/usr/bin/env python3
"""Holds cmake/run_code_first.ld to the build it lays out.

    run_code_layout.py NM OBJDUMP SCRIPT JTQ LIBRARY.a...

A pattern of a linker script that matches no file is no error to the
linker: a renamed or moved file would silently drop out of the run's code,
and the run would map pages all over jtq's text again. So this fails when

- an object the script names (LIBRARY.a:MEMBER) is not a member of that
  library, or the library is not one of those given;
- a function that such a member defines and exports does not lie in jtq's
  .text.run (its cold parts, named *.cold, are left in .text on purpose);
- one of the run's entry points, one in each room that a run passes
  through, does not lie in .text.run: a file that the run needs and the
  script does not name shows here.
"""

import re
import subprocess
import sys

# One function of each room that a load and its playback pass through, from
# main to the clock: when the file that holds one is not named in the
# script, its code is laid out elsewhere.
RUN_ENTRY_POINTS = [
    "main",
    "runCommandLine(int, char const* const*)",
    "runEntry()",
    "keepStandardDescriptors()",
    "platformConsoleDevice()",
    "jtqTextReader::open(jtqTextSource const&, jtqTextReader::Mode)",
    "countWordStarts(char const*, unsigned long, unsigned long, bool&)",
    "jtqWordStream::next(std::__cxx11::basic_string<char, std::char_traits<char>, "
    "std::allocator<char> >&)",
    "jtqMode::readKinds()",
    "runLoadPipeline(jtqScript&, jtqMode&, jtqTextSource const&)",
    "jtqScript::buildGroupings(jtqMode const&)",
    "playSchedule(jtqScript&, jtqMode const&, jtqScheduleHeader&)",
]


def output(argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout


def run_text_bounds(objdump, jtq):
    """The addresses [start, end) of jtq's .text.run, or None without one."""
    for line in output([objdump, "-h", jtq]).splitlines():
        fields = line.split()
        if len(fields) >= 4 and fields[1] == ".text.run":
            size, start = int(fields[2], 16), int(fields[3], 16)
            return start, start + size
    return None


def defined_text(nm, path, demangle=False):
    """member -> {name -> [(address, kind)]} of the functions defined in
    path (kind T exported, t local); a program's are under the member "".
    """
    argv = [nm, "--defined-only"] + (["-C"] if demangle else []) + [path]
    members, current = {}, None
    for line in output(argv).splitlines():
        if line.endswith(":") and " " not in line:
            current = members.setdefault(line[:-1], {})
            continue
        match = re.match(r"([0-9a-f]+) ([A-Za-z]) (.+)$", line)
        if not match:
            continue
        address, kind, name = match.groups()
        if kind not in "Tt":
            continue
        table = current if current is not None else members.setdefault("", {})
        table.setdefault(name, []).append((int(address, 16), kind))
    return members


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    nm, objdump, script, jtq, libraries = argv[0], argv[1], argv[2], argv[3], argv[4:]
    text = open(script).read()
    named = re.findall(r"\*([A-Za-z0-9_]+\.a):([A-Za-z0-9_.]+\.o)\(", text)
    if not named:
        sys.exit("%s names no library member" % script)
    by_name = {lib.rsplit("/", 1)[-1]: lib for lib in libraries}
    failures = []

    bounds = run_text_bounds(objdump, jtq)
    if bounds is None:
        sys.exit("%s has no .text.run section: the script was not used" % jtq)
    start, end = bounds
    mangled = defined_text(nm, jtq)[""]
    demangled = defined_text(nm, jtq, demangle=True)[""]

    archives = {}
    for library, member in named:
        if library not in by_name:
            failures.append("%s names %s, which is none of %s"
                            % (script, library, ", ".join(sorted(by_name))))
            continue
        if library not in archives:
            archives[library] = defined_text(nm, by_name[library])
        if member not in archives[library]:
            failures.append("%s names %s:%s, which is no member of %s"
                            % (script, library, member, by_name[library]))
            continue
        for name, places in archives[library][member].items():
            if ".cold" in name or all(kind == "t" for _, kind in places):
                continue
            for address, _ in mangled.get(name, []):
                if not start <= address < end:
                    failures.append("%s of %s:%s lies at %#x, outside .text.run [%#x, %#x)"
                                    % (name, library, member, address, start, end))

    # Demanglers differ in their spaces ("> >" or ">>"): names are compared
    # without any.
    unspaced = {}
    for name, places in demangled.items():
        unspaced.setdefault(re.sub(r"\s", "", name), []).extend(places)
    for name in RUN_ENTRY_POINTS:
        places = unspaced.get(re.sub(r"\s", "", name))
        if not places:
            failures.append("the run's entry point %s is not in %s" % (name, jtq))
        elif not all(start <= address < end for address, _ in places):
            failures.append("the run's entry point %s lies outside .text.run [%#x, %#x)"
                            % (name, start, end))

    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("%d library members and %d entry points of the run in .text.run (%d bytes)"
          % (len(named), len(RUN_ENTRY_POINTS), end - start))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
