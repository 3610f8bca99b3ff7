"""Writes the tables of text/ that come from the Unicode Character Database:
display_width_table.inc and unicode_space_table.inc.

    python3 text/make_unicode_tables.py [--check] UNICODE_DIR [OUTPUT_DIR]

UNICODE_DIR holds the database's files as Debian's unicode-data package
installs them: EastAsianWidth.txt, UnicodeData.txt, HangulSyllableType.txt
and emoji/emoji-data.txt. OUTPUT_DIR defaults to the folder of this script.
With --check nothing is written: the status is 1, with a line saying so,
when a table there differs from what the database gives.

A code point takes, on a terminal:
- 0 columns: a nonspacing or enclosing mark (Mn, Me), a format character
  (Cf) other than the soft hyphen, which terminals draw, and the Hangul
  vowel and final consonant jamo (V, T) that join the syllable before them;
- 2 columns: East Asian Wide or Fullwidth (W, F), with the defaults that
  EastAsianWidth.txt gives for its unassigned code points, or an emoji
  presented as one (Emoji_Presentation);
- 1 column: everything else.
The table lists the ranges of 0 and 2, merged and in order.

The space table lists the space separators (Zs) other than the ASCII space,
each with its name: characters drawn as blanks that separate no words.
"""

import os
import re
import sys

SOFT_HYPHEN = 0xAD


def ranges_of(path, wanted):
    """(first, last, value) for each line of a `CODE[..CODE] ; VALUE` file
    whose value `wanted` accepts."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            data = line.split("#", 1)[0].strip()
            if not data:
                continue
            codes, value = [field.strip() for field in data.split(";")[:2]]
            if not wanted(value):
                continue
            first, _, last = codes.partition("..")
            yield int(first, 16), int(last or first, 16), value


def version_of(path):
    with open(path, encoding="utf-8") as f:
        match = re.match(r"#\s*\S+-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not match:
        sys.exit("make_unicode_tables: %s names no version on its first line" % path)
    return match.group(1)


def wide_defaults(path):
    """The ranges that EastAsianWidth.txt's header gives the default W."""
    defaults = []
    in_w = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                break
            if "default to" in line:
                in_w = '"W"' in line
            match = re.search(r"U\+([0-9A-F]+)\.\.U\+([0-9A-F]+)", line)
            if in_w and match:
                defaults.append((int(match.group(1), 16), int(match.group(2), 16)))
    return defaults


def zero_width(unicode_dir):
    codes = set()
    with open(os.path.join(unicode_dir, "UnicodeData.txt"), encoding="utf-8") as f:
        pending = None
        for line in f:
            fields = line.split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if category not in ("Mn", "Me", "Cf") or code == SOFT_HYPHEN:
                pending = None
                continue
            # A range is given as its first and last lines.
            if name.endswith(", First>"):
                pending = code
                continue
            start = pending if name.endswith(", Last>") and pending is not None else code
            codes.update(range(start, code + 1))
            pending = None
    for first, last, _ in ranges_of(os.path.join(unicode_dir, "HangulSyllableType.txt"),
                                    lambda value: value in ("V", "T")):
        codes.update(range(first, last + 1))
    return codes


def double_width(unicode_dir):
    codes = set()
    east_asian = os.path.join(unicode_dir, "EastAsianWidth.txt")
    for first, last in wide_defaults(east_asian):
        codes.update(range(first, last + 1))
    # Explicit values override the defaults.
    for first, last, value in ranges_of(east_asian, lambda value: True):
        if value in ("W", "F"):
            codes.update(range(first, last + 1))
        else:
            codes.difference_update(range(first, last + 1))
    for first, last, _ in ranges_of(os.path.join(unicode_dir, "emoji", "emoji-data.txt"),
                                    lambda value: value == "Emoji_Presentation"):
        codes.update(range(first, last + 1))
    return codes


def merged(widths):
    """[(first, last, width)] of runs of one width among `widths` {code: width}."""
    runs = []
    for code in sorted(widths):
        width = widths[code]
        if runs and runs[-1][1] == code - 1 and runs[-1][2] == width:
            runs[-1][1] = code
        else:
            runs.append([code, code, width])
    return runs


def table_text(unicode_dir):
    widths = {code: 2 for code in double_width(unicode_dir)}
    # A mark is a mark even where its block is wide.
    widths.update({code: 0 for code in zero_width(unicode_dir)})
    version = version_of(os.path.join(unicode_dir, "EastAsianWidth.txt"))
    lines = [
        "// Generated by text/make_unicode_tables.py from the Unicode Character",
        "// Database %s; do not edit. Each row: first and last code point, columns." % version,
        'constexpr char kDisplayWidthUnicodeVersion[] = "%s";' % version,
        "constexpr jtqWidthRange kDisplayWidthRanges[] = {",
    ]
    lines += ["    {0x%04X, 0x%04X, %d}," % tuple(run) for run in merged(widths)]
    lines.append("};")
    return "\n".join(lines) + "\n"


def space_table_text(unicode_dir):
    rows = []
    with open(os.path.join(unicode_dir, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            if fields[2] == "Zs" and int(fields[0], 16) != 0x20:
                rows.append('    {0x%s, "%s"},' % (fields[0], fields[1]))
    version = version_of(os.path.join(unicode_dir, "EastAsianWidth.txt"))
    lines = [
        "// Generated by text/make_unicode_tables.py from the Unicode Character",
        "// Database %s; do not edit. The space separators but U+0020, with their names."
        % version,
        "constexpr jtqSpaceRow kUnicodeSpaces[] = {",
    ] + rows + ["};"]
    return "\n".join(lines) + "\n"


def main(arguments):
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) not in (1, 2):
        sys.exit(__doc__.strip().splitlines()[3].strip())
    folder = arguments[1] if len(arguments) == 2 else os.path.dirname(os.path.abspath(__file__))
    tables = {"display_width_table.inc": table_text(arguments[0]),
              "unicode_space_table.inc": space_table_text(arguments[0])}
    status = 0
    for name, text in sorted(tables.items()):
        output = os.path.join(folder, name)
        if check:
            with open(output, encoding="utf-8") as f:
                if f.read() != text:
                    print("make_unicode_tables: %s differs from what the database in %s gives"
                          % (name, arguments[0]))
                    status = 1
            continue
        with open(output, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
