"""Checks the Windows package, the zip that `cmake --workflow --preset zip` makes.

Run as `python3 windows_package.py EMULATOR OBJDUMP ZIP` from the source
tree, with the emulator (wine) ready to run and OBJDUMP being MinGW-w64's
objdump. The zip must hold one folder named as the zip, and in it exactly
jtq.exe, the example's two files of examples/, README.txt and LICENSE.txt
(the Windows user's README, packaging/windows_readme.txt, and LICENSE),
and the editor files of editors/: every one of them a text file with CR LF
line ends throughout, as old Windows editors need them. jtq.exe's header must ask for ASLR and DEP
(pe_hardening.py). Unpacked, jtq.exe must play the example to its end,
named on its command line and typed at the prompt. The runs have
no console, as in windows_e2e.py: the final key read returns at once.
"""

import os
import re
import subprocess
import sys
import tempfile
import zipfile

import pe_hardening


def fail(message):
    sys.exit("windows_package.py: " + message)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: %s EMULATOR OBJDUMP ZIP" % sys.argv[0])
    emulator, objdump, package = sys.argv[1:]
    folder = os.path.basename(package)[:-len(".zip")]
    sources = {
        "day.jtq": "examples/day.jtq",
        "standard.jtq": "examples/standard.jtq",
        "README.txt": "packaging/windows_readme.txt",
        "LICENSE.txt": "LICENSE",
        "editors/emacs/jtq-mode.el": "editors/emacs/jtq-mode.el",
    }
    for name in ("ftdetect/jtq.vim", "syntax/jtq.vim", "compiler/jtq.vim"):
        sources["editors/vim/" + name] = "editors/vim/" + name
    expected = {name: read(source).replace(b"\n", b"\r\n")
                for name, source in sources.items()}
    expected["jtq.exe"] = None  # checked by running it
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
                continue
            if data != content:
                fail("%s differs from %s with CR LF line ends" % (name, sources[name]))
            lines = data.split(b"\r\n")
            if lines[-1] or any(b"\r" in l or b"\n" in l for l in lines):
                fail("%s does not end every line with CR LF" % name)
        # The README is the user's: how to play and check a script from the
        # folder, where standard.jtq goes, the key at the end, the statuses.
        readme = archive.read(folder + "/README.txt").decode("utf-8")
        for needed in [r"jtq\.exe day\.jtq", r"\.\\jtq\.exe day\.jtq",
                       r"jtq\.exe --check day\.jtq", r"standard\.jtq from the folder",
                       r"until\s+you press a key", r"Exit statuses"]:
            if not re.search(needed, readme):
                fail("README.txt does not say /%s/" % needed)
        # Every file it names ships, but the one it names as missing.
        shipped = {n.rsplit("/", 1)[-1] for n in expected} | {"nothere.jtq"}
        for named in re.findall(r"[\w.-]+\.(?:jtq|txt|exe|el|vim)\b", readme):
            if named not in shipped:
                fail("README.txt names %s, which the zip does not hold" % named)
        if re.search(r"cmake|ctest|--preset", readme, re.I):
            fail("README.txt is the developers' README, not the Windows user's")
        with tempfile.TemporaryDirectory(prefix="jtq-zip-") as tmp:
            archive.extractall(tmp)
            program = os.path.join(tmp, folder, "jtq.exe")
            problems = pe_hardening.header_problems(objdump, program)
            if problems:
                fail("; ".join(problems))
            runs = [(["day.jtq"], b""), ([], b"day.jtq\n")]
            for arguments, typed in runs:
                run = subprocess.run([emulator, "jtq.exe", *arguments], input=typed,
                                     stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL,
                                     cwd=os.path.join(tmp, folder), timeout=120)
                how = "named on the command line" if arguments else "typed"
                if run.returncode != 0:
                    fail("the unpacked example, %s, ended with status %d"
                         % (how, run.returncode))
                if b"Morning Routine" not in run.stdout:
                    fail("the unpacked example's title was not shown (%s)" % how)
    print("windows_package.py: %s is complete, hardened, and plays" % package)


if __name__ == "__main__":
    main()
