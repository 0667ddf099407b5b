"""Counts the instructions (callgrind) of wenmap executables on the pairs with H or P and a few others.

Usage: /usr/bin/python3 bench/instructions.py BIG5-TEXT OLD [OLD ...] NEW [--names A,B,...] [--pairs H,P]
       [--jobs N]

Each executable converts the same input of every pair (BIG5-TEXT, and the same text in the pair's
input code, made once by the first executable) to /dev/null under valgrind's callgrind; the table
gives the counts in millions and each one's ratio to NEW's, by pair. Counts do not depend on the
load of the machine, unlike times. --names gives the executables' names in the table (default
their paths); --pairs picks the letters a pair must have on one side (default
H,P; B→E, B→U and U→B are always added).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import tempfile

LETTERS = "BINETLHPU"
COMMON_PAIRS = ["B→E", "B→U", "U→B"]


def instructions(exe, src, path, dst):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", exe, "-q", src, path,
                             dst, "/dev/null"], capture_output=True, text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    if found is None:
        raise SystemExit(f"no count from callgrind for {exe} {src}→{dst}:\n{result.stderr}")
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("text")
    parser.add_argument("exes", nargs="+")
    parser.add_argument("--names")
    parser.add_argument("--pairs", default="H,P")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        raise SystemExit("instructions.py: needs valgrind (apt-get install valgrind)")
    sides = set(args.pairs.split(","))
    pairs = [f"{a}→{b}" for a in LETTERS for b in LETTERS if sides & {a, b}] + COMMON_PAIRS
    work = tempfile.mkdtemp()
    try:
        files = {"B": args.text}
        for letter in LETTERS[1:]:
            files[letter] = os.path.join(work, f"text.{letter}")
            subprocess.run([args.exes[0], "-q", "B", args.text, letter, files[letter]], check=False)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            counts = {(pair, exe): pool.submit(instructions, exe, pair[0], files[pair[0]], pair[2])
                      for pair in pairs for exe in args.exes}
            counts = {key: future.result() for key, future in counts.items()}
    finally:
        shutil.rmtree(work)
    new = args.exes[-1]
    names = args.names.split(",") if args.names else args.exes
    if len(names) != len(args.exes):
        raise SystemExit("instructions.py: --names needs a name for each executable")
    print(f"Instructions (millions, callgrind) of each executable on {os.path.basename(args.text)}; "
          f"the ratios are NEW ({names[-1]}) over each:\n")
    print("| pair | " + " | ".join(names) + " | " + " | ".join(f"new ÷ {n}" for n in names[:-1]) + " |")
    print("|---|" + "---|" * (2 * len(names) - 1))
    for pair in pairs:
        cells = [f"{counts[pair, exe] / 1e6:.2f}" for exe in args.exes]
        cells += [f"{counts[pair, new] / counts[pair, exe]:.4f}" for exe in args.exes[:-1]]
        print(f"| {pair} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
