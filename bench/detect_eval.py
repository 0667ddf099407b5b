#!/usr/bin/env python3
"""Evaluates wenmap --detect against a labelled corpus, with uchardet beside it (bench/detect.sh).

The text: the zh_TW manual pages of manpages-zh (troff requests dropped) and the translations of
the zh_TW message catalogues in /usr/share/locale. wenmap converts it into every code set; pieces
are cut at random places. A file is named right when the set named reads it as the same characters
as the set it was made in (so NSC and EUC-TW are both right for text of CNS plane 1 alone, and
ASCII for a piece that holds no double-byte code); random bytes are right when unknown.

A piece begins where a line of the text begins, as a file does, and ends at a random byte; the
last lines of each table give the same figures for pieces that begin at a random byte, inside a
code or a shift run as likely as not.
"""
import argparse
import gettext
import glob
import gzip
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

SETS = ["BIG5", "IBM5550", "NSC", "EUC-TW", "TCA", "TELEGRAPH", "IBMHOST", "NSCP", "UTF-8"]
SIZES = [64, 256, 1024, 10240]
COLUMNS = SETS + ["ASCII", "unknown", "other"]
# uchardet's names of the sets it knows.
UCHARDET_NAMES = {"BIG5": "BIG5", "EUC-TW": "EUC-TW", "UTF-8": "UTF-8", "ASCII": "ASCII"}


def manual_pages():
    text = []
    for path in sorted(glob.glob("/usr/share/man/zh_TW/man*/*.gz")):
        with gzip.open(path, "rt", encoding="utf-8", errors="replace") as page:
            text += [line for line in page if not line.startswith((".", "'"))]
    return "".join(text)


def catalogues():
    text = []
    for path in sorted(glob.glob("/usr/share/locale/zh_TW/LC_MESSAGES/*.mo")):
        try:
            with open(path, "rb") as mo:
                catalogue = gettext.GNUTranslations(mo)._catalog
        except (OSError, UnicodeDecodeError, gettext.error if hasattr(gettext, "error") else OSError):
            continue
        text += [str(v) + "\n" for k, v in sorted(catalogue.items(), key=str) if k]
    return "".join(text)


def convert(wenmap, data, source, target):
    run = subprocess.run([wenmap, "-q", source, "-", target, "-"], input=data, capture_output=True)
    if run.returncode not in (0, 3):
        sys.exit(f"detect_eval.py: wenmap {source} to {target} failed: {run.stderr.decode(errors='replace')}")
    return run.stdout


class Judge:
    """Whether a set named reads a file as the same characters as the set it was made in."""

    def __init__(self, wenmap):
        self.wenmap = wenmap
        self.readings = {}

    def reading(self, path, name):
        name = "UTF-8" if name == "ASCII" else name
        key = (path, name)
        if key not in self.readings:
            with open(path, "rb") as f:
                self.readings[key] = convert(self.wenmap, f.read(), name, "UTF-8")
        return self.readings[key]

    def right(self, path, made_in, named):
        if made_in == "random":
            return named == "unknown"
        if named in ("unknown", "other"):
            return False
        if made_in == "ASCII" or named == made_in:
            return named == made_in or self.reading(path, named) == self.reading(path, "UTF-8")
        return self.reading(path, named) == self.reading(path, made_in)


class Text:
    """A text in one code set, and the offsets at which its lines begin."""

    def __init__(self, data):
        self.data = data
        self.line_starts = [0] + [m.end() for m in re.finditer(b"\n", data)]

    def cut(self, size, rng, anywhere):
        if anywhere:
            start = rng.randrange(0, max(1, len(self.data) - size))
        else:
            start = self.line_starts[rng.randrange(0, len(self.line_starts) - 1)]
            start = min(start, max(0, len(self.data) - size))
        return self.data[start:start + size]


def make_files(directory, corpus, ascii_text, pieces, rng, anywhere):
    """The files, as (path, size, made_in, row) tuples."""
    files = []
    cut = lambda text, size, rng: text.cut(size, rng, anywhere)
    for size in SIZES:
        def add(row, made_in, data, n=[0]):
            n[0] += 1
            path = os.path.join(directory, f"{'any' if anywhere else 'line'}-{size}-{n[0]}")
            with open(path, "wb") as f:
                f.write(data)
            files.append((path, size, made_in, row))
        for name in SETS:
            for _ in range(pieces):
                add(name, name, cut(corpus[name], size, rng))
        for _ in range(pieces // 4):
            add("ASCII", "ASCII", cut(ascii_text, size, rng))
            add("random", "random", rng.randbytes(size))
        for _ in range(pieces // 4):
            first, second = rng.sample(SETS[:6], 2)
            half = size // 2
            add(f"{first}+{second}", "mixed", cut(corpus[first], half, rng) + cut(corpus[second], size - half, rng))
    return files


def run_wenmap(wenmap, paths, confidences):
    """The names wenmap --detect gives the files; their confidences into `confidences`."""
    names = {}
    for start in range(0, len(paths), 500):
        chunk = paths[start:start + 500]
        out = subprocess.run([wenmap, "--detect", "--"] + chunk, capture_output=True, text=True).stdout
        for line in out.splitlines():
            path, _, answer = line.rpartition(": ")
            words = answer.split(",")[0].split(" ")
            names[path] = words[0] if words[0] in COLUMNS else "other"
            if len(words) > 1:
                confidences[path] = float(words[1])
    return names


def run_uchardet(paths):
    names = {}
    for start in range(0, len(paths), 500):
        chunk = paths[start:start + 500]
        out = subprocess.run(["uchardet"] + chunk, capture_output=True, text=True).stdout
        for path, line in zip(chunk, out.splitlines()):
            answer = line.rpartition(": ")[2].strip().upper()
            names[path] = "ASCII" if answer == "ASCII" else UCHARDET_NAMES.get(answer, "unknown" if answer in ("", "UNKNOWN") else "other")
    return names


def share_right(files, names, judge):
    """How many of the files of the code sets are named right, of how many."""
    chosen = [f for f in files if f[2] in SETS]
    return sum(judge.right(path, made_in, names[path]) for path, _, made_in, _ in chosen), len(chosen)


def beyond_ascii(path):
    with open(path, "rb") as f:
        data = f.read()
    return any(b >= 0x80 or b in (0x0E, 0x0F, 0x1B) for b in data)


def print_table(title, files, names, judge, rows):
    print(f"\n{title}\n")
    print("| made in | files | " + " | ".join(COLUMNS) + " | right |")
    print("|---" * (len(COLUMNS) + 3) + "|")
    right_all = total_all = 0
    for row in rows:
        chosen = [f for f in files if f[3] == row]
        if not chosen:
            continue
        counts = {c: 0 for c in COLUMNS}
        right = 0
        for path, _, made_in, _ in chosen:
            counts[names[path]] += 1
            if made_in != "mixed":
                right += judge.right(path, made_in, names[path])
        share = "" if chosen[0][2] == "mixed" else f"{100 * right / len(chosen):.1f} %"
        if chosen[0][2] in SETS:
            right_all += right
            total_all += len(chosen)
        print(f"| {row} | {len(chosen)} | " + " | ".join(str(counts[c] or "") for c in COLUMNS) + f" | {share} |")
    if total_all:
        print(f"\nRight over all code sets: {right_all} of {total_all}, {100 * right_all / total_all:.2f} %")
        right, total = share_right([f for f in files if f[3] in rows and beyond_ascii(f[0])], names, judge)
        print(f"Right of those with a code beyond ASCII: {right} of {total}, {100 * right / total:.2f} %")


def print_calibration(files, names, confidences, judge):
    """How often a file named with a confidence in each range was named right."""
    bins = [(0.0, 0.5), (0.5, 0.9), (0.9, 1.01)]
    counts = {b: [0, 0] for b in bins}
    for path, _, made_in, _ in files:
        if made_in in SETS and path in confidences:
            b = next(b for b in bins if b[0] <= confidences[path] < b[1])
            counts[b][0] += 1
            counts[b][1] += judge.right(path, made_in, names[path])
    print("\n### Confidence of the files of the code sets named with one, and how often right\n")
    print("| confidence | files | right |")
    print("|---|---|---|")
    for b in bins:
        files_in, right = counts[b]
        share = f"{100 * right / files_in:.1f} %" if files_in else ""
        print(f"| {b[0]:.1f} to {min(b[1], 1.0):.1f} | {files_in} | {right} ({share}) |")


def time_large(wenmap, directory, corpus, runs=7):
    path = os.path.join(directory, "large.big5")
    with open(path, "wb") as f:
        block = corpus["BIG5"].data
        written = 0
        while written < 100 * 10**6:
            f.write(block)
            written += len(block)
    times = []
    for _ in range(runs):
        begin = time.perf_counter()
        subprocess.run([wenmap, "--detect", path], capture_output=True, check=True)
        times.append(time.perf_counter() - begin)
    size = os.path.getsize(path)
    os.remove(path)
    return size, statistics.median(times), min(times), max(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wenmap", required=True)
    parser.add_argument("--pieces", type=int, default=200)
    parser.add_argument("--seed", type=int, default=29)
    parser.add_argument("--dir")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    text = manual_pages() + catalogues()
    utf8 = text.encode("utf-8")
    ascii_text = Text("".join(line for line in text.splitlines(True) if line.isascii()).encode("ascii"))
    corpus = {name: Text(convert(args.wenmap, utf8, "UTF-8", name)) for name in SETS}
    print(f"Corpus: {len(text)} characters ({sum(ord(c) > 0x7F for c in text)} beyond ASCII), "
          f"{len(ascii_text.data)} bytes of ASCII lines; {args.pieces} files per code set and size, seed {args.seed}")

    with tempfile.TemporaryDirectory(dir=args.dir) as directory:
        files = make_files(directory, corpus, ascii_text, args.pieces, rng, False)
        anywhere = make_files(directory, corpus, ascii_text, args.pieces, rng, True)
        paths = [f[0] for f in files + anywhere]
        confidences = {}
        ours = run_wenmap(args.wenmap, paths, confidences)
        theirs = run_uchardet(paths)
        judge = Judge(args.wenmap)
        rows = SETS + ["ASCII", "random"] + sorted({f[3] for f in files if f[2] == "mixed"})
        for size in SIZES:
            sized = [f for f in files if f[1] == size]
            print_table(f"### {size} B files: wenmap --detect", sized, ours, judge, rows)
            print_table(f"### {size} B files: uchardet", sized, theirs, judge, ["BIG5", "EUC-TW", "UTF-8", "ASCII", "random"])
        print("\n### Files that begin at a random byte: right\n")
        print("| size | wenmap, all code sets | wenmap, BIG5 | uchardet, BIG5 | wenmap, EUC-TW | uchardet, EUC-TW |")
        print("|---|---|---|---|---|---|")
        for size in SIZES:
            sized = [f for f in anywhere if f[1] == size]
            cells = [share_right(sized, ours, judge)]
            for name in ("BIG5", "EUC-TW"):
                row = [f for f in sized if f[2] == name]
                cells += [share_right(row, ours, judge), share_right(row, theirs, judge)]
            print(f"| {size} B | " + " | ".join(f"{r} of {t}, {100 * r / t:.2f} %" for r, t in cells) + " |")
        print_calibration(files + anywhere, ours, confidences, judge)
        size, median, low, high = time_large(args.wenmap, directory, corpus)
        print(f"\nwenmap --detect on a {size / 1e6:.0f} MB BIG5 file: {1000 * median:.1f} ms "
              f"(median of 7, {1000 * low:.1f}-{1000 * high:.1f}), process start included")


if __name__ == "__main__":
    main()
