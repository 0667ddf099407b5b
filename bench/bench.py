#!/usr/bin/env python3
"""Times wenmap against glibc iconv and cat on generated files and prints a Markdown table.

Every row runs its commands alternately (the order reversed on every other run) after one warm-up
run, so that a busy machine slows them alike. Throughput is input megabytes (10^6 bytes) per second
of the whole process; the peak resident memory comes from the kernel's rusage of each child.
Called by bench/run.sh, which builds the binaries first.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

MB = 1e6


@dataclass
class Timing:
    seconds: list = field(default_factory=list)
    peak_kb: int = 0
    failure: str = ""

    def median(self):
        return statistics.median(self.seconds)


def run(argv, stdout_path, stderr_path, memory_path):
    """Runs argv with its standard output sent to stdout_path; returns (seconds, peak KB, status).

    GNU time reports the peak: a child spawned straight from Python would inherit the
    interpreter's own peak, which the kernel carries over an exec.
    """
    actions = [
        (os.POSIX_SPAWN_OPEN, 1, stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
        (os.POSIX_SPAWN_OPEN, 2, stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    timed = ["/usr/bin/time", "-f", "%M", "-o", memory_path, "--"] + argv
    start = time.perf_counter()
    pid = os.posix_spawn(timed[0], timed, os.environ, file_actions=actions)
    _, status, _ = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    with open(memory_path) as f:
        peak_kb = int(f.read().split()[-1])
    return seconds, peak_kb, os.waitstatus_to_exitcode(status)


class Bench:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.out = os.path.join(work, "out")
        self.err = os.path.join(work, "stderr")
        self.memory = os.path.join(work, "memory")

    def path(self, name):
        return os.path.join(self.work, name)

    def wenmap(self, src_letter, src, dst_letter):
        return [self.args.wenmap, src_letter, src, dst_letter, self.out], os.devnull

    def iconv(self, src_code, src, dst_code):
        return ["iconv", "-f", src_code, "-t", dst_code, src], self.out

    def cat(self, src):
        return ["cat", src], self.out

    def convert(self, src_letter, src, dst_letter, dst):
        """Makes an input file with wenmap itself."""
        argv = [self.args.wenmap, src_letter, src, dst_letter, dst]
        if subprocess.run(argv, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit("failed: " + " ".join(argv))

    def make_corpus(self, name, megabytes, min_line, max_line):
        path = self.path(name)
        argv = [self.args.make_corpus, path, str(int(megabytes * MB)), str(min_line), str(max_line), "1"]
        subprocess.run(argv, check=True)
        return path

    def time_row(self, commands):
        """Runs each (argv, stdout) alternately; returns one Timing per command."""
        timings = [Timing() for _ in commands]
        for round_no in range(self.args.runs + 1):
            order = list(range(len(commands)))
            if round_no % 2:
                order.reverse()
            for i in order:
                argv, stdout = commands[i]
                if os.path.exists(self.out):
                    os.remove(self.out)
                seconds, peak_kb, status = run(argv, stdout, self.err, self.memory)
                if status != 0 and not timings[i].failure:
                    with open(self.err, errors="replace") as f:
                        message = f.read().strip().splitlines()
                    timings[i].failure = f"{argv[0]} exited with {status}: {message[-1] if message else ''}"
                if round_no > 0:  # the first round only warms the caches
                    timings[i].seconds.append(seconds)
                    timings[i].peak_kb = max(timings[i].peak_kb, peak_kb)
        return timings


def machine():
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    glibc = subprocess.run(["iconv", "--version"], capture_output=True, text=True).stdout.splitlines()
    return f"{os.cpu_count()} CPUs ({cpu}); {glibc[0] if glibc else 'iconv of unknown version'}"


def paired_ratio(slower, faster):
    """Median over the rounds of the two times taken in the same round, where the load was alike."""
    return statistics.median(a / b for a, b in zip(slower.seconds, faster.seconds))


def rate(size, seconds):
    return size / MB / seconds


def throughput(size, timing):
    """Median MB/s with the range of the runs."""
    s = timing.seconds
    return f"{rate(size, timing.median()):.0f} ({rate(size, max(s)):.0f}–{rate(size, min(s)):.0f})"


def memory(kb):
    return f"{kb / 1024:.1f} MB"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wenmap", required=True)
    parser.add_argument("--make-corpus", required=True)
    parser.add_argument("--mb", type=float, default=100, help="size of the Big5 text in MB (default 100)")
    parser.add_argument("--runs", type=int, default=5, help="timed runs per command (default 5)")
    parser.add_argument("--dir", help="where to make the files (default /dev/shm, else the temp dir)")
    parser.add_argument("--keep", action="store_true", help="keep the generated files")
    args = parser.parse_args()

    base = args.dir or ("/dev/shm" if os.access("/dev/shm", os.W_OK) else None)
    work = tempfile.mkdtemp(prefix="wenmap-bench-", dir=base)
    try:
        report(Bench(args, work))
    finally:
        if args.keep:
            print(f"\nFiles kept in {work}")
        else:
            shutil.rmtree(work)


def make_inputs(bench):
    """Generates the Big5 files and converts the text with wenmap; returns the files by code letter."""
    args = bench.args
    print(f"Generating {args.mb:g} MB of Big5 text and its conversions in {bench.work} ...", file=sys.stderr)
    big5 = bench.make_corpus("text.big5", args.mb, 60, 100)
    small = bench.make_corpus("small.big5", args.mb / 10, 60, 100)
    long_lines = bench.make_corpus("long.big5", args.mb / 4, 4200, 12000)
    inputs = {"B": big5}
    for letter, suffix in (("E", "euc"), ("H", "host"), ("P", "nscp"), ("L", "tel"), ("N", "nsc")):
        inputs[letter] = bench.path("text." + suffix)
        bench.convert("B", big5, letter, inputs[letter])
        if os.path.getsize(inputs[letter]) < os.path.getsize(big5) / 2:
            print(f"Warning: wenmap B→{letter} made only {os.path.getsize(inputs[letter])} bytes of "
                  f"{os.path.basename(inputs[letter])}: its rows measure nothing real.")
    return big5, small, long_lines, inputs


def report(bench):
    args = bench.args
    sys.stdout.reconfigure(line_buffering=True)
    big5, small, long_lines, inputs = make_inputs(bench)

    # (pair, input file, iconv's names of the two codes or None)
    rows = [
        ("B→E", big5, ("BIG5", "EUC-TW")),
        ("E→B", inputs["E"], ("EUC-TW", "BIG5")),
        ("B→H", big5, ("BIG5", "IBM937")),
        ("B→P", big5, None),
        ("P→B", inputs["P"], None),
        ("H→B", inputs["H"], None),
        ("B→L", big5, None),
        ("L→B", inputs["L"], None),
        ("N→T", inputs["N"], None),
        ("B→E long lines", long_lines, ("BIG5", "EUC-TW")),
        ("B→E 1/10 size", small, ("BIG5", "EUC-TW")),
    ]

    print(f"Timing {len(rows)} rows, {args.runs} runs each (after one warm-up) ...", file=sys.stderr)
    results = []
    for pair, src, iconv_codes in rows:
        letters = pair.split()[0].split("→")
        commands = [bench.wenmap(letters[0], src, letters[1]), bench.cat(src)]
        if iconv_codes:
            commands.append(bench.iconv(iconv_codes[0], src, iconv_codes[1]))
        timings = bench.time_row(commands)
        results.append((pair, src, iconv_codes, timings))
        print(f"  {pair} done", file=sys.stderr)

    iconv_b2e = rate(os.path.getsize(big5), results[0][3][2].median())
    print(f"\nMachine: {machine()}\n")
    print("| pair | input | wenmap MB/s | iconv MB/s | wenmap ÷ iconv | cat MB/s | time ÷ cat "
          "| wenmap peak | iconv peak |")
    print("|---|---|---|---|---|---|---|---|---|")
    failures = []
    checks = []
    for pair, src, iconv_codes, timings in results:
        size = os.path.getsize(src)
        wenmap, cat = timings[0], timings[1]
        wenmap_rate = rate(size, wenmap.median())
        vs_cat = paired_ratio(wenmap, cat)
        if iconv_codes:
            iconv = timings[2]
            iconv_cell, iconv_peak = throughput(size, iconv), memory(iconv.peak_kb)
            if iconv.failure:
                iconv_cell = "stopped early, see below"
            vs_iconv = paired_ratio(iconv, wenmap)
            vs_iconv_cell = f"{vs_iconv:.2f}×"
        else:
            iconv_cell, iconv_peak = "", ""
            vs_iconv = wenmap_rate / iconv_b2e
            vs_iconv_cell = f"{vs_iconv:.2f}× of B→E"
        name = os.path.basename(src)
        print(f"| {pair} | {name} {size / MB:.0f} MB | {throughput(size, wenmap)} | {iconv_cell} | {vs_iconv_cell} "
              f"| {rate(size, cat.median()):.0f} | {vs_cat:.2f}× | {memory(wenmap.peak_kb)} | {iconv_peak} |")
        failures += [t.failure for t in timings if t.failure]
        normal_lines = pair != "B→E long lines"
        ok = wenmap_rate >= 2 * iconv_b2e and vs_cat <= 8
        if pair in ("B→E", "E→B"):
            ok = ok and vs_iconv >= 4
        if normal_lines:
            ok = ok and wenmap.peak_kb < 4096
        checks.append((pair, ok))

    peaks = [timings[0].peak_kb for pair, _, _, timings in results if pair != "B→E long lines"]
    print(f"\nMedian of {args.runs} runs, range in brackets; MB = 10^6 bytes of input. The ratios are "
          "medians of the ratios within one round. Rows without iconv are compared with iconv's B→E "
          "throughput.")
    print(f"wenmap peak memory over the files of normal lines: {memory(min(peaks))} – {memory(max(peaks))}.")
    missed = [pair for pair, ok in checks if not ok]
    print("Targets (B→E, E→B ≥ 4× iconv; every pair ≥ 2× iconv's B→E and ≤ 8× cat; peak < 4 MB "
          "on normal lines): " + ("all met." if not missed else "missed by " + ", ".join(missed) + "."))
    for failure in failures:
        print("Warning: " + failure)


if __name__ == "__main__":
    main()
