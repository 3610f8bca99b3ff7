"""Fails on any include that runs against the layers of the source tree.

    python3 tests/layers.py [SOURCE_ROOT]

The layers are read from the Layout table of the README: every folder with
a number in its "layer" column is a room. A source file of a room (any .h
or .cpp in it) may include, with a quoted path, headers of its own room
and of rooms of a lower layer only; two rooms of the same layer include
neither each other. A unit test (*_test.cpp) may also include the test
support in tests/support/, which sits above every room; nothing else in a
room may. Files outside the rooms (the test support, the fuzz target, the
benchmark) are not checked. Prints every offending include and exits with
status 1 when there is one.
"""

import os
import re
import sys

TEST_SUPPORT = "tests/support"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def room_layers(readme_path):
    """{room folder: layer} from the README's Layout table."""
    with open(readme_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index("## Layout")
    except ValueError:
        sys.exit("layers: %s has no '## Layout' section" % readme_path)
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    if not rows or "layer" not in rows[0] or "folder" not in rows[0]:
        sys.exit("layers: the Layout table has no 'layer' and 'folder' columns")
    layer_at, folder_at = rows[0].index("layer"), rows[0].index("folder")
    layers = {}
    for row in rows[2:]:  # past the heading and the alignment row
        if row[layer_at].isdigit():
            layers[row[folder_at].strip("`").rstrip("/")] = int(row[layer_at])
    if not layers:
        sys.exit("layers: the Layout table gives no folder a layer")
    return layers


def offending_includes(root, layers):
    """Yields (file, line number, message) for every include against the layers."""
    for room, layer in sorted(layers.items()):
        for folder, _, files in os.walk(os.path.join(root, room)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, root)
                is_test = name.endswith("_test.cpp")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        target = included.split("/", 1)[0]
                        if included.startswith(TEST_SUPPORT + "/"):
                            if not is_test:
                                yield shown, number, (
                                    '"%s" is test support, which only unit tests include'
                                    % included)
                        elif target not in layers:
                            yield shown, number, '"%s" names no room' % included
                        elif target != room and layers[target] >= layer:
                            yield shown, number, (
                                '"%s" is in %s/ (layer %d), not below %s/ (layer %d)'
                                % (included, target, layers[target], room, layer))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    layers = room_layers(os.path.join(root, "README.md"))
    found = list(offending_includes(root, layers))
    for shown, number, message in found:
        print("%s:%d: %s" % (shown, number, message))
    if found:
        print("layers: %d include(s) against the layers of README.md's Layout table"
              % len(found))
        return 1
    print("layers: every include of %s runs downward" % ", ".join(
        "%s/ (%d)" % (room, layer) for room, layer in sorted(layers.items(), key=lambda r: r[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
