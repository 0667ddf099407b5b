#!/usr/bin/python3
"""BIG5-UAO against Ruby's Big5-UAO, through the executable:

- every code 8140 ... FEFE to UTF-8, and every character Ruby reads from them back to BIG5-UAO,
  agree with Ruby but for the rows of the table "big5-uao sweep" in doc/known-differences.md;
- a PTT-style text (tests/fixtures/ptt_uao.txt), written in Big5-UAO by Ruby, converts to UTF-8
  exactly as Ruby converts it, and what the executable writes of it in BIG5-UAO Ruby reads as the
  text again.

Usage: big5uao_ruby_test.py WENMAP_EXE (tests/big5uao_ruby_test.sh installs Ruby and runs it).
"""

import os
import subprocess
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))

from gen_big5uao_tab import every_code, ruby_tables  # noqa: E402

KNOWN_DIFFERENCES = os.path.join(SOURCE_DIR, "doc", "known-differences.md")
TABLE = "big5-uao sweep"


def convert(exe, data, source, target):
    return subprocess.run([exe, "-q", source, "-", target, "-"], input=data, check=True, capture_output=True).stdout


def lines_of(exe, lines, source, target):
    """Each line (bytes, without its newline) converted on its own."""
    out = convert(exe, b"".join(line + b"\n" for line in lines), source, target).split(b"\n")
    assert out[-1] == b"" and len(out) == len(lines) + 1, "one output line per input line"
    return out[:-1]


def scalars(text):
    return " ".join(f"U+{ord(c):04X}" for c in text)


def sweep_rows(exe):
    """(pair, input, wenmap, Ruby) of every code and every character where the two disagree."""
    codes = every_code()
    decoded, encoded = ruby_tables(codes)
    rows = set()
    ours = lines_of(exe, [bytes.fromhex(code) for code in codes], "O", "U")
    for code, utf8 in zip(codes, ours):
        theirs = chr(decoded[code])
        if utf8.decode("utf-8") != theirs:
            rows.add(("O→U", code, scalars(utf8.decode("utf-8")), scalars(theirs)))
    characters = sorted(encoded)
    ours = lines_of(exe, [chr(s).encode("utf-8") for s in characters], "U", "O")
    for scalar, written in zip(characters, ours):
        theirs = f"{encoded[scalar]:04X}"
        if written.hex().upper() != theirs:
            rows.add(("U→O", f"U+{scalar:04X}", written.hex().upper() or "—", theirs))
    return rows


def known_rows():
    """The first four cells of the table's rows, and the rows whose explanation is missing."""
    text = open(KNOWN_DIFFERENCES, encoding="utf-8").read()
    start, end = text.find(f"<!-- {TABLE} -->"), text.find(f"<!-- end of {TABLE} -->")
    if start < 0 or end < 0:
        sys.exit(f"{KNOWN_DIFFERENCES} has no table {TABLE}")
    rows, unexplained = set(), []
    for line in text[start:end].splitlines():
        if not (line.startswith("|") and line.endswith("|")):
            continue
        cells = [cell.strip() for cell in line[1:-1].split("|")]
        if cells[0] in ("pair", "---"):
            continue
        if len(cells) != 6 or not all(cells[4:]):
            unexplained.append(line)
        rows.add(tuple(cells[:4]))
    return rows, unexplained


def ruby_converts(data, source, target):
    script = f"STDOUT.write(STDIN.read.force_encoding('{source}').encode('{target}'))"
    return subprocess.run(["ruby", "-e", script], input=data, check=True, capture_output=True).stdout


def ptt_text_failures(exe):
    text = open(os.path.join(SOURCE_DIR, "tests", "fixtures", "ptt_uao.txt"), "rb").read()
    uao = ruby_converts(text, "UTF-8", "Big5-UAO")
    failures = []
    if convert(exe, uao, "O", "U") != ruby_converts(uao, "Big5-UAO", "UTF-8"):
        failures.append("the PTT text in BIG5-UAO converts to other UTF-8 than Ruby's")
    if ruby_converts(convert(exe, text, "U", "O"), "Big5-UAO", "UTF-8") != text:
        failures.append("Ruby reads the PTT text that the executable writes in BIG5-UAO as another text")
    return failures


def main():
    exe = sys.argv[1]
    found = sweep_rows(exe)
    listed, unexplained = known_rows()
    failures = [f"{KNOWN_DIFFERENCES} table {TABLE}: a row without its explanation: {line}" for line in unexplained]
    failures += [f"{KNOWN_DIFFERENCES} table {TABLE} lacks this row: | {' | '.join(row)} |" for row in sorted(found - listed)]
    failures += [f"{KNOWN_DIFFERENCES} table {TABLE} has this row, which the program does not bear out: | {' | '.join(row)} |"
                 for row in sorted(listed - found)]
    failures += ptt_text_failures(exe)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
