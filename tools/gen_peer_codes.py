#!/usr/bin/env python3
"""Generates codesets/peer_codes_tab.h: the codes of BIG5, IBM 5550 and IBM host that their peer
converters read outside the areas of symbols and characters: the user-defined areas, as runs of
codes that stand for consecutive private-use code points, and the other codes, one by one.

Usage: python3 tools/gen_peer_codes.py > codesets/peer_codes_tab.h
       (tools/check_peer_codes.sh runs this; with --update it writes the file)

The peers:
- BIG5: ICU's windows-950-2000 (uconv, Debian's icu-devtools), Microsoft's mapping;
- IBM 5550: the JDK's x-IBM948 (tools/JdkDecode.java; java 17 or later on the PATH);
- IBM host: glibc's IBM937 (iconv), between SO and SI.

Every two-byte code of the set's row layout is decoded; a run is a stretch of codes, cell after
cell and row after row, whose code points go up by one in U+E000 ... U+F8FF. Runs shorter than a
row are left out: they are single symbol cells that the symbol tables handle. The other codes are
those outside the set's areas (AREAS) that the peer reads as one code point outside private use,
also those whose second byte the layout lacks (IBM host 4180); the IBM host rows 0x48 and 0x49 hold
the 213 radicals, which IBM937 reads as the ideographs they are.
"""

import os
import subprocess
import sys

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS_DIR)

from gen_tca_tel_tab import jdk_decode  # noqa: E402

FIRST_PRIVATE_USE, LAST_PRIVATE_USE = 0xE000, 0xF8FF


class Layout:
    """A set's rows: its row bytes and the runs of second bytes that make its cells."""

    def __init__(self, name, prefix, rows, second_runs, areas):
        self.name = name
        self.prefix = prefix
        self.rows = rows
        self.seconds = [b for first, last in second_runs for b in range(first, last + 1)]
        self.areas = areas  # first and last code of each area of symbols and characters

    def codes(self):
        return [(row, cell, bytes([row, second])) for row in self.rows for cell, second in enumerate(self.seconds)]

    def others(self):
        """The codes beyond the layout's cells: every other second byte of its rows."""
        return [bytes([row, second]) for row in self.rows for second in range(0x40, 0x100) if second not in self.seconds]

    def in_area(self, code):
        value = code[0] << 8 | code[1]
        # An area of one code (the host's space 4040) may have a second byte the rows lack.
        return any(first <= value <= last and (first == last or code[1] in self.seconds) for first, last in self.areas)


# The areas as the code sets' modules have them (codesets/big5.cpp, ibm5550.cpp, ibmhost.cpp).
BIG5 = Layout("BIG5", "kBig5", range(0x81, 0xFF), [(0x40, 0x7E), (0xA1, 0xFE)],
              [(0xA140, 0xA3E1), (0xA440, 0xC67E), (0xC940, 0xF9FE)])
IBM5550 = Layout("IBM 5550", "kIbm5550", range(0x81, 0xFD), [(0x40, 0x7E), (0x80, 0xFC)],
                 [(0x8140, 0x8B61), (0x8C40, 0xA8C9), (0xA940, 0xD1C4)])
IBM_HOST = Layout("IBM host", "kIbmHost", range(0x40, 0xFF), [(0x41, 0x7F), (0x81, 0xFD)],
                  [(0x4040, 0x4040), (0x4141, 0x47FD), (0x4C41, 0x68CA), (0x6941, 0x91C5)])


def tool_version(command):
    result = subprocess.run(command, capture_output=True, text=True)
    return (result.stdout or result.stderr).splitlines()[0].strip()


def decode_lines(command, lines, newline):
    """Each line through a converter that writes UTF-8: one list of code points per line."""
    result = subprocess.run(command, input=b"".join(line + newline for line in lines), capture_output=True, check=True)
    decoded = result.stdout.decode("utf-8").split("\n")[:-1]
    if len(decoded) != len(lines):
        raise SystemExit(f"{command[0]}: {len(decoded)} lines for {len(lines)}")
    return [[ord(c) for c in text] for text in decoded]


def big5_points(codes):
    command = ["uconv", "-f", "windows-950-2000", "-t", "UTF-8", "--callback", "skip"]
    return decode_lines(command, codes, b"\n"), "ICU " + tool_version(["uconv", "--version"])


def ibm5550_points(codes):
    version, decoded = jdk_decode("x-IBM948", [code.hex().upper() for code in codes])
    return [[int(p[2:], 16) for p in points] for points in decoded], version + " x-IBM948"


def ibm_host_points(codes):
    command = ["iconv", "-c", "-f", "IBM937", "-t", "UTF-8"]
    lines = [b"\x0e" + code + b"\x0f" for code in codes]
    return decode_lines(command, lines, b"\x25"), tool_version(["iconv", "--version"]) + " IBM937"


def is_private_use(scalar):
    return FIRST_PRIVATE_USE <= scalar <= LAST_PRIVATE_USE


def runs_of(layout, codes, points):
    cells = len(layout.seconds)
    runs = []  # [first row, first cell, count, first scalar]
    previous = None
    for (row, cell, _), decoded in zip(codes, points):
        position = row * cells + cell
        if len(decoded) != 1 or not is_private_use(decoded[0]):
            previous = None
            continue
        scalar = decoded[0]
        if previous and previous == (position - 1, scalar - 1):
            runs[-1][2] += 1
        else:
            runs.append([row, cell, 1, scalar])
        previous = (position, scalar)
    return [run for run in runs if run[2] >= cells]


def other_codes(layout, codes, points):
    """(code, scalar) of the codes outside the areas that the peer reads as one code point outside
    private use and ASCII (a converter that skips a bad lead byte reads the byte after it as ASCII),
    in the order of the codes."""
    return sorted((code, decoded[0]) for code, decoded in zip(codes, points)
                  if len(decoded) == 1 and decoded[0] >= 0x80 and not is_private_use(decoded[0])
                  and not layout.in_area(code))


def generate():
    sets = [(BIG5, big5_points), (IBM5550, ibm5550_points), (IBM_HOST, ibm_host_points)]
    found = []
    for layout, points_of in sets:
        cells = layout.codes()
        codes = [code for _, _, code in cells] + layout.others()
        points, source = points_of(codes)
        found.append((layout, runs_of(layout, cells, points), other_codes(layout, codes, points), source))
    out = [
        "// Generated by tools/gen_peer_codes.py; do not edit. Regenerate with: bash tools/check_peer_codes.sh --update",
        "// The codes that the peers read outside the areas of symbols and characters: the user-defined areas,",
        "// as runs of codes, cell after cell and row after row, that stand for consecutive private-use code",
        "// points, and the other codes one by one.",
        "// Sources: " + "; ".join(source for _, _, _, source in found),
        "#pragma once",
        "",
        '#include "codesets/peer_codes.h"',
        "",
        "namespace wenmap {",
    ]
    for layout, runs, others, _ in found:
        total = sum(run[2] for run in runs)
        out += ["", f"// {layout.name}: {total} user-defined codes.",
                f"inline constexpr PrivateUseRun {layout.prefix}PrivateUse[] = {{"]
        for row, cell, count, scalar in runs:
            out.append(f"    {{0x{row:02X}, {cell:3}, {count:4}, 0x{scalar:04X}}},")
        out.append("};")
        if not others:
            continue
        out += [f"// {layout.name}: {len(others)} other codes and their code points.",
                f"inline constexpr PeerCode {layout.prefix}PeerCodes[] = {{"]
        entries = [f"{{0x{code.hex().upper()}, 0x{scalar:04X}}}," for code, scalar in others]
        for first in range(0, len(entries), 6):
            out.append("    " + " ".join(entries[first:first + 6]))
        out.append("};")
    out += ["", "}  // namespace wenmap"]
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.stdout.write(generate())
