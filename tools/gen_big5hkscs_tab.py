#!/usr/bin/env python3
"""Generates codesets/big5hkscs_tab.cpp: the BIG5-HKSCS codes that glibc reads otherwise than BIG5
does, the codes it writes for their characters, and where it writes BIG5's characters it reads
otherwise.

Usage: python3 tools/gen_big5hkscs_tab.py [CHARMAP_DIR] > codesets/big5hkscs_tab.cpp
       (tools/check_big5hkscs_tab.sh runs this; with --update it writes the file)

CHARMAP_DIR  glibc's charmaps in Debian's locales (default /usr/share/i18n/charmaps): BIG5-HKSCS.gz
             ("last updated from the HKSCS-2008 standard") and BIG5.gz. The codes glibc writes for
             characters are asked of glibc's iconv (iconv -t BIG5-HKSCS).

Reading, for every code 8740 ... FEFE (157 cells a row, trail bytes 40-7E and A1-FE):
- the codes of BIG5's areas (A140 ... A3E1, A440 ... C67E, C940 ... F9FE) that glibc's BIG5-HKSCS
  reads as glibc's BIG5 does keep BIG5's order (entry 0);
- the codes it reads otherwise, or that lie outside those areas, give its character (the four codes
  that read as a letter and a combining mark give the pair);
- the codes it does not read are invalid.
Writing: the characters of those codes as iconv writes them, and BIG5's characters that iconv writes
at another code than BIG5's (or at none), where it writes them.
The charmap's "%IRREVERSIBLE%" lines (read, never written) and the pairs it lists in comments
("%<U00CA><U0304> /x88/x62") are readings too.
"""

import gzip
import os
import re
import subprocess
import sys

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS_DIR)

from gen_unicode_tab import glibc_version  # noqa: E402

FIRST_LEAD = 0x87
CELLS = 157
ROWS = 0xFE - FIRST_LEAD + 1
FIRST_PAIR = 0x110000  # kFirstCharacterPair (codesets/utf8.h)
LINE = re.compile(r"((?:<U[0-9A-F]+>)+)\s+/x([0-9a-f]{2})/x([0-9a-f]{2})\s")


def trail_of_cell(cell):
    return 0x40 + cell + (0x22 if 0x40 + cell > 0x7E else 0)


def all_codes():
    return [(lead << 8) | trail_of_cell(cell) for lead in range(FIRST_LEAD, 0xFF) for cell in range(CELLS)]


def in_big5_areas(code):
    return 0xA140 <= code <= 0xA3E1 or 0xA440 <= code <= 0xC67E or 0xC940 <= code <= 0xF9FE


def read_charmap(path):
    """Two-byte code -> the characters glibc reads there (a tuple of one or two scalars)."""
    readings = {}
    with gzip.open(path, "rt", encoding="latin-1") as charmap:
        for line in charmap:
            for prefix in ("%IRREVERSIBLE%", "%"):
                if line.startswith(prefix + "<U"):
                    line = line[len(prefix):]
            match = LINE.match(line)
            if match:
                scalars = tuple(int(u, 16) for u in re.findall(r"<U([0-9A-F]+)>", match.group(1)))
                readings[int(match.group(2), 16) << 8 | int(match.group(3), 16)] = scalars
    return readings


def iconv_codes(characters):
    """The code glibc's iconv writes for each character (a tuple of scalars) in BIG5-HKSCS, or None."""
    text = "".join("".join(map(chr, c)) + "\n" for c in characters).encode("utf-8")
    out = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", "BIG5-HKSCS"], input=text,
                         capture_output=True, check=False).stdout.split(b"\n")
    codes = []
    for line in out[:len(characters)]:
        codes.append(line[0] << 8 | line[1] if len(line) == 2 else None)
    return codes


def iconv_version():
    out = subprocess.run(["iconv", "--version"], capture_output=True, text=True, check=False).stdout
    match = re.search(r"(\d+\.\d+)", out.splitlines()[0] if out else "")
    return match.group(1) if match else "unknown"


def value_of(characters):
    """The number the table holds for the characters, as CharacterPair makes it for a pair."""
    if len(characters) == 2:
        return FIRST_PAIR + (characters[0] << 11 | characters[1])
    return characters[0]


def value_text(characters):
    if len(characters) == 2:
        return f"CharacterPair(0x{characters[0]:04X}, 0x{characters[1]:04X})"
    return f"0x{characters[0]:04X}"


def generate(charmaps):
    hkscs = read_charmap(os.path.join(charmaps, "BIG5-HKSCS.gz"))
    big5 = read_charmap(os.path.join(charmaps, "BIG5.gz"))
    entries = []  # per code: None (as BIG5), () (invalid) or the characters
    for code in all_codes():
        reading = hkscs.get(code)
        if reading is not None and in_big5_areas(code) and big5.get(code) == reading:
            entries.append(None)
        else:
            entries.append(reading if reading is not None else ())
    own = sorted({e for e in entries if e}, key=value_of)
    written = dict(zip(own, iconv_codes(own)))
    # BIG5's codes whose character BIG5-HKSCS writes elsewhere, or not at all (those it reads
    # otherwise among them): where it writes it.
    big5_codes = [code for code in all_codes() if code in big5 and in_big5_areas(code)]
    targets = dict(zip(big5_codes, iconv_codes([big5[code] for code in big5_codes])))
    changed = [code for code in big5_codes if targets[code] != code]
    moved = {code: targets[code] for code in changed}

    lines = [
        "// Generated by tools/gen_big5hkscs_tab.py; do not edit. Regenerate with: bash tools/check_big5hkscs_tab.sh --update",
        "// (python3 tools/gen_big5hkscs_tab.py /usr/share/i18n/charmaps).",
        f"// Sources: glibc {glibc_version()} charmaps BIG5-HKSCS (HKSCS-2008), BIG5; iconv {iconv_version()} BIG5-HKSCS.",
        '#include "codesets/big5hkscs_tab.h"',
        "",
        '#include "codesets/utf8.h"',
        "",
        "namespace wenmap::big5hkscs {",
        "",
        "namespace {",
        "",
        "constexpr std::uint32_t N = kNoCharacter;",
        "",
        f"constexpr std::array<std::uint32_t, {ROWS * CELLS}> kReadings = {{{{",
    ]
    for lead in range(FIRST_LEAD, 0xFF):
        row = entries[(lead - FIRST_LEAD) * CELLS:(lead - FIRST_LEAD + 1) * CELLS]
        lines.append(f"    // {lead:02X}")
        for first in range(0, CELLS, 8):
            cells = row[first:first + 8]
            text = " ".join(("0," if e is None else "N," if not e else value_text(e) + ",") for e in cells)
            lines.append(f"    /* {trail_of_cell(first):02X} */ " + text)
    lines.append("}};")
    lines.append("")
    pairs = [(c, written[c]) for c in own if written[c] is not None]
    lines.append(f"constexpr std::array<CodeOfCharacter, {len(pairs)}> kWritten = {{{{")
    for characters, code in pairs:
        lines.append(f"    {{{value_text(characters)}, 0x{code:04X}}},")
    lines.append("}};")
    lines.append("")
    lines.append(f"constexpr std::array<MovedCode, {len(changed)}> kMoved = {{{{")
    for code in changed:
        target = moved[code]
        lines.append(f"    {{0x{code:04X}, 0x{target or 0:04X}}},")
    lines.append("}};")
    lines += [
        "",
        "}  // namespace",
        "",
        "const std::span<const std::uint32_t> kReadingOfCode = kReadings;",
        "const std::span<const CodeOfCharacter> kCodeOfCharacter = kWritten;",
        "const std::span<const MovedCode> kCodeOfBig5Code = kMoved;",
        "",
        "}  // namespace wenmap::big5hkscs",
    ]
    return "\n".join(lines) + "\n"


def main():
    charmaps = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/i18n/charmaps"
    sys.stdout.write(generate(charmaps))


if __name__ == "__main__":
    main()
