#!/usr/bin/python3
"""Times the Python module on the real-text corpus: wenmap.convert and the wenmap-big5 codec
against the executable and Python's own big5 codec, Big5 to Unicode and back, in one run.

The corpus is the one of bench/bench.py: the zh_TW manual pages of Debian's manpages-zh converted
with `iconv -c -f UTF-8 -t BIG5`, concatenated (and repeated --repeat times). Three codes of it
(F9D6 and on) are valid in neither codec, so the rows with errors="replace" take the whole corpus
and the rows with errors="strict" the corpus without the lines that hold them. MB/s are 10^6 Big5
bytes per second in both directions (the input of decoding, the output of encoding); each row is
the median of --runs runs, the commands of a row taking turns. Called by bench/python_bench.sh.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import wenmap

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench as corpus_tools  # noqa: E402  (bench/bench.py: the manual-page corpus)

MB = 1e6


class Scratch:
    """The folder bench.manual_pages downloads into."""

    def __init__(self, root):
        self.root = root

    def path(self, name):
        return os.path.join(self.root, name)


def seconds(work):
    start = time.perf_counter()
    work()
    return time.perf_counter() - start


def executable(wenmap_exe, source, target, scratch):
    """Converts the file `source` (a code letter, a path) with the executable, to `target`."""
    letter, path = source
    out = scratch.path("exe.out")
    return lambda: subprocess.run([wenmap_exe, "-q", letter, path, target, out], check=True)


def time_row(commands, runs):
    """Median seconds of each command, the commands taking turns (order reversed every other run)."""
    times = {name: [] for name in commands}
    names = list(commands)
    for name in names:  # warm-up
        commands[name]()
    for run in range(runs):
        for name in names if run % 2 == 0 else reversed(names):
            times[name].append(seconds(commands[name]))
    return {name: statistics.median(t) for name, t in times.items()}


def corpus_without_errors(big5):
    """The lines of `big5` that both codecs decode strictly."""
    def clean(line):
        try:
            line.decode("big5")
            line.decode("wenmap-big5")
            return True
        except UnicodeDecodeError:
            return False
    return b"".join(line for line in big5.splitlines(keepends=True) if clean(line))


def rows(big5, wenmap_exe, scratch, runs):
    """(title, {command: seconds}) for each direction and error mode."""
    result = []
    for errors, data in (("replace", big5), ("strict", corpus_without_errors(big5))):
        text = data.decode("big5", errors)
        utf8 = text.encode("utf-8")
        big5_path, utf8_path = scratch.path(f"corpus-{errors}.B"), scratch.path(f"corpus-{errors}.U")
        with open(big5_path, "wb") as f:
            f.write(data)
        with open(utf8_path, "wb") as f:
            f.write(wenmap.convert(data, "BIG5", "UTF-8"))
        decode = {
            "wenmap.convert": lambda: wenmap.convert(data, "BIG5", "UTF-8"),
            "wenmap-big5": lambda: data.decode("wenmap-big5", errors),
            "Python big5": lambda: data.decode("big5", errors),
            "executable": executable(wenmap_exe, ("B", big5_path), "U", scratch),
        }
        encode = {
            "wenmap.convert": lambda: wenmap.convert(utf8, "UTF-8", "BIG5"),
            "wenmap-big5": lambda: text.encode("wenmap-big5", errors),
            "Python big5": lambda: text.encode("big5", errors),
            "executable": executable(wenmap_exe, ("U", utf8_path), "B", scratch),
        }
        size = len(data) / MB
        result.append((f"Big5 → Unicode, errors={errors!r}, {size:.1f} MB", size, time_row(decode, runs)))
        result.append((f"Unicode → Big5, errors={errors!r}, {size:.1f} MB", size, time_row(encode, runs)))
    return result


def print_table(table):
    names = list(table[0][2])
    print("| direction | " + " | ".join(f"{n} MB/s" for n in names) + " | wenmap-big5 ÷ Python big5 |")
    print("|---" * (len(names) + 2) + "|")
    for title, size, times in table:
        speeds = [size / times[n] for n in names]
        ratio = times["Python big5"] / times["wenmap-big5"]
        print(f"| {title} | " + " | ".join(f"{s:.0f}" for s in speeds) + f" | {ratio:.2f}× |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wenmap", required=True, help="the executable")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--repeat", type=int, default=5, help="copies of the corpus, end to end")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as root:
        scratch = Scratch(root)
        pages, version, count = corpus_tools.manual_pages(scratch)
        big5 = corpus_tools.utf8_to_big5(pages) * args.repeat
        table = rows(big5, os.path.abspath(args.wenmap), scratch, args.runs)
    print(f"Python {sys.version.split()[0]}, wenmap {wenmap.__version__}; the {count} zh_TW pages of "
          f"manpages-zh {version} in Big5, {args.repeat} times; median of {args.runs} runs.")
    print()
    print_table(table)


if __name__ == "__main__":
    main()
