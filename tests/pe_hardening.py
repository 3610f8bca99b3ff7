"""Checks that a Windows program is hardened.

Run as `python3 pe_hardening.py OBJDUMP EXE`, OBJDUMP being MinGW-w64's
objdump. The program's PE header must ask for ASLR with high-entropy
addresses (DYNAMIC_BASE, HIGH_ENTROPY_VA) and for DEP (NX_COMPAT), and the
image must keep its base relocations, without which it cannot be moved.
When the program still has its symbols (the build's jtq.exe; the packaged
one is stripped), it must link the stack protector, and functions of
jtq's own must call its failure handler. windows_package.py uses the
header checks on the packaged program.
"""

import re
import subprocess
import sys

# DllCharacteristics bits (the PE format's IMAGE_DLLCHARACTERISTICS_*).
REQUIRED = {
    "HIGH_ENTROPY_VA": 0x0020,
    "DYNAMIC_BASE": 0x0040,
    "NX_COMPAT": 0x0100,
}
STACK_CHECK_FAILURE = "__stack_chk_fail"


def objdump(tool, *arguments):
    return subprocess.run([tool, *arguments], check=True,
                          stdout=subprocess.PIPE, text=True).stdout


def header_problems(tool, exe):
    """What the PE header of exe lacks, as a list of sentences."""
    headers = objdump(tool, "-p", exe)
    found = re.search(r"^DllCharacteristics\s+([0-9a-fA-F]+)$", headers, re.M)
    if not found:
        return ["%s has no DllCharacteristics" % exe]
    value = int(found.group(1), 16)
    problems = ["%s lacks %s (DllCharacteristics %04x)" % (exe, name, value)
                for name, bit in REQUIRED.items() if not value & bit]
    if not re.search(r"^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory",
                     headers, re.M):
        problems.append("%s has no base relocations, so it cannot be moved" % exe)
    return problems


def protected_functions(tool, exe):
    """The functions of exe that call the stack protector's failure handler,
    or None when exe has no symbols to tell."""
    if "__stack_chk_guard" not in objdump(tool, "-t", exe):
        return None
    callers = set()
    function = None
    for line in objdump(tool, "-d", exe).splitlines():
        start = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if start:
            function = start.group(1)
        elif re.search(r"\bcall\b.*<%s>" % STACK_CHECK_FAILURE, line):
            callers.add(function)
    return callers


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: %s OBJDUMP EXE" % sys.argv[0])
    tool, exe = sys.argv[1:]
    problems = header_problems(tool, exe)
    callers = protected_functions(tool, exe)
    if callers is None:
        problems.append("%s has no symbols, or no stack protector: it links no "
                        "__stack_chk_guard" % exe)
        callers = set()
    own = sorted(f for f in callers if "jtq" in f)
    if not own:
        problems.append("no function of jtq's own calls %s" % STACK_CHECK_FAILURE)
    if problems:
        sys.exit("pe_hardening.py: " + "; ".join(problems))
    print("pe_hardening.py: %s asks for %s; %d of its functions check their "
          "stack, %d of them jtq's own" % (exe, ", ".join(REQUIRED),
                                           len(callers), len(own)))


if __name__ == "__main__":
    main()
