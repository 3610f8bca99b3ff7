"""Checks the Windows package, the zip that `cpack --preset zip` makes.

Run as `python3 windows_package.py EMULATOR ZIP` from the source tree, with
the emulator (wine) ready to run. The zip must hold one folder named as the
zip, and in it exactly jtq.exe, the example's two files as they are in
examples/, README.txt and LICENSE.txt: README.md and LICENSE with CR LF
line ends, and the editor files as they are in editors/. Unpacked, jtq.exe must play the example to its end. The run has
no console, as in windows_e2e.py: the final key read returns at once.
"""

import os
import subprocess
import sys
import tempfile
import zipfile


def fail(message):
    sys.exit("windows_package.py: " + message)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: %s EMULATOR ZIP" % sys.argv[0])
    emulator, package = sys.argv[1], sys.argv[2]
    folder = os.path.basename(package)[:-len(".zip")]
    expected = {
        "jtq.exe": None,  # checked by running it
        "day.jtq": read("examples/day.jtq"),
        "standard.jtq": read("examples/standard.jtq"),
        "README.txt": read("README.md").replace(b"\n", b"\r\n"),
        "LICENSE.txt": read("LICENSE").replace(b"\n", b"\r\n"),
        "editors/emacs/jtq-mode.el": read("editors/emacs/jtq-mode.el"),
    }
    for name in ("ftdetect/jtq.vim", "syntax/jtq.vim", "compiler/jtq.vim"):
        expected["editors/vim/" + name] = read("editors/vim/" + name)
    with zipfile.ZipFile(package) as archive:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        wanted = sorted(folder + "/" + n for n in expected)
        if names != wanted:
            fail("%s holds %s, not %s" % (package, names, wanted))
        for name, content in expected.items():
            data = archive.read(folder + "/" + name)
            if name == "jtq.exe":
                if not data.startswith(b"MZ"):
                    fail("jtq.exe is no Windows program")
            elif data != content:
                fail("%s differs from its source%s" % (
                    name, " with CR LF line ends" if name.endswith(".txt") else ""))
        with tempfile.TemporaryDirectory(prefix="jtq-zip-") as tmp:
            archive.extractall(tmp)
            run = subprocess.run([emulator, "jtq.exe"], input=b"day.jtq\n",
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL,
                                 cwd=os.path.join(tmp, folder), timeout=120)
    if run.returncode != 0:
        fail("the unpacked example ended with status %d" % run.returncode)
    if b"Morning Routine" not in run.stdout:
        fail("the unpacked example's title was not shown")
    print("windows_package.py: %s is complete and plays" % package)


if __name__ == "__main__":
    main()
