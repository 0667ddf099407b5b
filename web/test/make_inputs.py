#!/usr/bin/python3
"""Writes the inputs of the browser test into DIR: a Big5 letter with codes that cannot be
converted, a folder of folders of samples, every two-byte code of the Big5 layout as text, random bytes, an empty file and a
large Big5 file.

    usage: make_inputs.py DIR [BIG-FILE-MEGABYTES]
"""
import pathlib
import random
import sys


def all_big5_codes():
    """Every code of the Big5 layout, 32 to a line; invalid ones among them are the point."""
    seconds = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    lines = []
    for lead in range(0xA1, 0xFA):
        codes = [bytes([lead, second]) for second in seconds]
        for start in range(0, len(codes), 32):
            lines.append(b"".join(codes[start:start + 32]) + b"\n")
    return b"".join(lines)


def letter(sample):
    """The sample with an invalid byte pair and a lone lead byte before a line end."""
    lines = sample.split(b"\n")
    lines[1] = lines[1][:6] + b"\xff\xfe" + lines[1][6:]
    lines[2] = lines[2] + b"\xa4"
    return b"\n".join(lines)


def main():
    out = pathlib.Path(sys.argv[1])
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    examples = pathlib.Path(__file__).resolve().parents[2] / "examples"
    sample = examples.joinpath("sample.big5").read_bytes()
    (out / "letters").mkdir(parents=True, exist_ok=True)
    (out / "letters" / "letter.big5").write_bytes(letter(sample))
    (out / "archive" / "1987").mkdir(parents=True, exist_ok=True)
    (out / "archive" / "sample.big5").write_bytes(sample)
    (out / "archive" / "1987" / "table.big5").write_bytes(examples.joinpath("table.big5").read_bytes())
    (out / "all-codes.big5").write_bytes(all_big5_codes())
    (out / "random.bin").write_bytes(random.Random(30).randbytes(1 << 16))
    (out / "empty.txt").write_bytes(b"")
    # Ordinary text: the sample's lines again and again, to the size asked for.
    block = sample * max(1, (1 << 20) // len(sample))
    with open(out / "large.big5", "wb") as large:
        for _ in range(megabytes * (1 << 20) // len(block)):
            large.write(block)


if __name__ == "__main__":
    main()
