"""Times two wenmap executables against each other over every pair of code sets, in paired rounds.

Usage: /usr/bin/python3 bench/against.py OLD NEW BIG5-TEXT [--mb N] [--runs N] [--from LETTERS] [--dir DIR]

BIG5-TEXT is repeated to N MB (default 20) and converted by OLD into every code set; each pair is
then run by both executables in turn, the order reversed every other round, after one warm-up.
The figure is the CPU time (user and system) of the process, the median of NEW / OLD within each
round; pairs above 1.03 are marked. --from gives the input codes of the rows (default all).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile

LETTERS = "BINETLHPU"


def cpu_seconds(argv, stdin_path):
    with open(stdin_path, "rb") as src, open(os.devnull, "wb") as sink:
        process = subprocess.Popen(argv, stdin=src, stdout=sink, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 3):
        raise SystemExit(f"failed: {' '.join(argv)}")
    return usage.ru_utime + usage.ru_stime


def paired_times(old, new, src, dst, path, runs):
    """CPU seconds of OLD and NEW converting `path` from `src` to `dst`, the two in turn, the order
    reversed every other round, after one warm-up round: OLD's median, NEW's median and the median
    of NEW / OLD within each round, where both ran under the same load."""
    seconds = {"old": [], "new": []}
    for round_no in range(runs + 1):
        order = [("old", old), ("new", new)]
        if round_no % 2:
            order.reverse()
        taken = {name: cpu_seconds([exe, "-q", src, "-", dst, "-"], path) for name, exe in order}
        if round_no > 0:
            for name, value in taken.items():
                seconds[name].append(value)
    ratios = [n / max(o, 1e-6) for o, n in zip(seconds["old"], seconds["new"])]
    return statistics.median(seconds["old"]), statistics.median(seconds["new"]), statistics.median(ratios)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("text")
    parser.add_argument("--mb", type=float, default=20)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--from", dest="sources", default=LETTERS)
    parser.add_argument("--dir")
    args = parser.parse_args()

    work = tempfile.mkdtemp(dir=args.dir or ("/dev/shm" if os.path.isdir("/dev/shm") else None))
    try:
        with open(args.text, "rb") as f:
            unit = f.read()
        size = int(args.mb * 1e6)
        files = {"B": os.path.join(work, "text.B")}
        with open(files["B"], "wb") as f:
            f.write((unit * (size // len(unit) + 1))[:size])
        for letter in LETTERS[1:]:
            files[letter] = os.path.join(work, f"text.{letter}")
            subprocess.run([args.old, "-q", "B", files["B"], letter, files[letter]], check=False)
        print(f"CPU time of NEW / OLD, median of {args.runs} paired rounds, {args.mb:g} MB of "
              f"{os.path.basename(args.text)} in each input code; rows are the input:\n")
        print("| in \\ out | " + " | ".join(LETTERS) + " |")
        print("|---|" + "---|" * len(LETTERS))
        slower = []
        for src in args.sources:
            cells = []
            for dst in LETTERS:
                _, _, ratio = paired_times(args.old, args.new, src, dst, files[src], args.runs)
                if ratio > 1.03:
                    slower.append(f"{src}→{dst}")
                cells.append(f"{ratio:.2f}" + (" ✗" if ratio > 1.03 else ""))
            print(f"| {src} | " + " | ".join(cells) + " |")
        print(f"\nPairs more than 3 % slower: {', '.join(slower) if slower else 'none'}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
