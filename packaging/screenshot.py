"""Makes the README's picture of a schedule playing: packaging/day.png.

    python3 packaging/screenshot.py [--jtq PROGRAM] [--output PNG]

Plays examples/day.jtq with the built program (build/default/jtq unless
--jtq names another) in a temporary folder, with no terminal, reads the
screen that its output leaves when the clock stands at 08:00, the minute
of the third entry, and draws those rows as a terminal shows them. Needs
Python's imaging library (Debian: python3-pil) and the DejaVu Sans Mono
font (Debian: fonts-dejavu-core).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from jtq_e2e import render  # noqa: E402  (the e2e suites' screen reader)

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
ROWS, COLUMNS = 5, 64        # what the program blanks and draws in
SHOWN_AT = b"08:01"          # the screen just before this minute is drawn
BACKGROUND, FOREGROUND = (30, 30, 30), (220, 220, 210)


def fail(message):
    sys.exit("screenshot.py: " + message)


def screen(jtq):
    """The rows of the screen at 08:00, from a run of the example."""
    with tempfile.TemporaryDirectory(prefix="jtq-shot-") as folder:
        for name in ("day.jtq", "standard.jtq"):
            shutil.copy(os.path.join(ROOT, "examples", name), folder)
        run = subprocess.run([jtq, "day.jtq"], cwd=folder, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=60, start_new_session=True)
    if run.returncode != 0:
        fail("%s day.jtq ended with status %d: %s" % (
            jtq, run.returncode, run.stdout.decode(errors="replace").strip()))
    end = run.stdout.find(SHOWN_AT)
    if end < 0:
        fail("the example's clock never reached %s" % SHOWN_AT.decode())
    return render(run.stdout[:end], rows=ROWS, columns=COLUMNS)


def draw(rows, output):
    try:
        from PIL import Image, ImageDraw, ImageFont
    except ImportError:
        fail("needs Python's imaging library: apt-get install python3-pil, and run this with "
             "the python3 that it is for (Debian's /usr/bin/python3)")
    if not os.path.exists(FONT):
        fail("needs the font %s: apt-get install fonts-dejavu-core" % FONT)
    font = ImageFont.truetype(FONT, 18)
    left, top, right, bottom = font.getbbox("M")
    cell_w, cell_h = right - left, 26
    margin = 16
    image = Image.new("RGB", (COLUMNS * cell_w + 2 * margin, ROWS * cell_h + 2 * margin),
                      BACKGROUND)
    pen = ImageDraw.Draw(image)
    for number, text in enumerate(rows):
        pen.text((margin, margin + number * cell_h), text, font=font, fill=FOREGROUND)
    image.save(output, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jtq", default=os.path.join(ROOT, "build", "default", "jtq"))
    parser.add_argument("--output", default=os.path.join(ROOT, "packaging", "day.png"))
    args = parser.parse_args()
    if not os.access(args.jtq, os.X_OK):
        fail("no program at %s: build it first with "
             "cmake --preset default && cmake --build --preset default" % args.jtq)
    draw(screen(args.jtq), args.output)
    print("screenshot.py: wrote %s" % os.path.relpath(args.output))


if __name__ == "__main__":
    main()
