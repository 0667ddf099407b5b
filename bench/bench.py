#!/usr/bin/env python3
"""Times wenmap against glibc iconv and cat on two corpora and prints Markdown tables.

The corpora: Big5 text from a seeded generator, and the Chinese (Taiwan) manual pages of Debian's
manpages-zh converted to Big5 by iconv, each repeated to the same size. Every row runs its commands
alternately (the order reversed on every other run) after one warm-up run, so that a busy machine
slows them alike. Throughput is input megabytes (10^6 bytes) per second of the whole process; GNU
time reports each child's peak resident memory. Called by bench/run.sh, which builds the binaries.
"""

import argparse
import datetime
import glob
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

MB = 1e6
LETTERS = "INETLHP"  # the code sets paired with B; U joins them when this wenmap has it
ICONV_NAMES = {"B": "BIG5", "E": "EUC-TW", "H": "IBM937", "U": "UTF-8"}
# Pairs compared with iconv between the same two codes; every other pair is compared with iconv's
# B→E of the same text.
DIRECT_PAIRS = {"B→E", "E→B", "B→H", "B→U", "U→B"}
# How many times faster than its comparison a pair must be.
SPEED_TARGETS = {"B→E": 5, "E→B": 4, "B→H": 5, "B→P": 3, "P→B": 3, "B→U": 4, "U→B": 4}
CAT_LIMIT, CAT_LIMIT_P = 4, 5  # wenmap's time over cat's, for pairs without P and with P
PEAK_LIMIT_KB = 4096
PEAK_SPREAD_KB = 256  # how far the peaks of files of different sizes may lie apart
# A double-byte Big5 character; in valid Big5 the regular expression's scan starts at each
# character, so a trail byte is never taken for a lead byte.
BIG5_PAIR = re.compile(rb"[\x81-\xfe][\x00-\xff]")


@dataclass
class Timing:
    seconds: list = field(default_factory=list)
    peak_kb: int = 0
    failure: str = ""

    def median(self):
        return statistics.median(self.seconds)


@dataclass
class Corpus:
    title: str
    files: dict  # code letter → the same text in that code (B is the source)


@dataclass
class Row:
    pair: str
    src: str
    comparison: str  # what the third command is, for the table
    comparison_src: str
    commands: list  # wenmap, cat, comparison: each (argv, stdout)
    targets: bool = True
    timings: list = field(default_factory=list)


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


def quiet(argv, **kwargs):
    """Runs a preparation step; its output is shown only when it fails."""
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(argv)}\n{result.stdout.decode(errors='replace')}")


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

    def iconv(self, src_letter, src, dst_letter):
        return ["iconv", "-f", ICONV_NAMES[src_letter], "-t", ICONV_NAMES[dst_letter], src], self.out

    def cat(self, src):
        return ["cat", src], self.out

    def convert(self, src_letter, src, dst_letter, dst):
        """Makes an input file with wenmap itself."""
        quiet([self.args.wenmap, src_letter, src, dst_letter, dst])

    def make_corpus(self, name, megabytes, min_line, max_line):
        path = self.path(name)
        argv = [self.args.make_corpus, path, str(int(megabytes * MB)), str(min_line), str(max_line), "1"]
        subprocess.run(argv, check=True)
        return path

    def has_utf8(self):
        """Whether this wenmap knows the code set U: it refuses an unknown letter with its usage text."""
        probe = self.path("probe.B")
        with open(probe, "wb") as f:
            f.write(b"\xa4\xa4\n")
        argv = [self.args.wenmap, "B", probe, "U", self.out]
        known = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        os.remove(probe)
        return known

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


# ---- The corpora ----

def convert_to_every_code(bench, big5, prefix, letters):
    """The text of `big5` in every code of `letters`, made by wenmap; returns the files by letter."""
    files = {"B": big5}
    for letter in letters:
        files[letter] = bench.path(f"{prefix}.{letter}")
        bench.convert("B", big5, letter, files[letter])
        if os.path.getsize(files[letter]) < os.path.getsize(big5) / 2:
            print(f"Warning: wenmap B→{letter} made only {os.path.getsize(files[letter])} bytes of "
                  f"{os.path.basename(files[letter])}: its rows measure nothing real.")
    return files


def generated_corpus(bench, letters):
    print(f"Generating {bench.args.mb:g} MB of Big5 text and its conversions ...", file=sys.stderr)
    big5 = bench.make_corpus("text.B", bench.args.mb, 60, 100)
    title = f"Generated text ({bench.args.mb:g} MB of Big5 from `make_corpus`, lines of 60–100 bytes)"
    return Corpus(title, convert_to_every_code(bench, big5, "text", letters))


def manual_pages(bench):
    """The zh_TW manual pages of Debian's manpages-zh in UTF-8, in the order of their paths.

    Returns the text, the package's version and the number of pages."""
    deb_dir = bench.path("deb")
    os.mkdir(deb_dir)
    quiet(["apt-get", "download", "manpages-zh"], cwd=deb_dir)
    (deb,) = glob.glob(os.path.join(deb_dir, "*.deb"))
    version = subprocess.run(["dpkg-deb", "-f", deb, "Version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    root = os.path.join(deb_dir, "root")
    quiet(["dpkg-deb", "-x", deb, root])
    pages = sorted(p for p in glob.glob(os.path.join(root, "usr/share/man/zh_TW/**/*.gz"), recursive=True)
                   if not os.path.islink(p))  # links are other names of the same pages
    text = b"".join(gzip.decompress(open(p, "rb").read()) for p in pages)
    shutil.rmtree(deb_dir)
    return text, version, len(pages)


def utf8_to_big5(text):
    """iconv -c: characters that Big5 lacks are left out (iconv exits with 1 if there were any)."""
    result = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", "BIG5"], input=text, capture_output=True)
    if result.returncode not in (0, 1) or not result.stdout:
        sys.exit("failed: iconv -c -f UTF-8 -t BIG5 of the manual pages: "
                 + result.stderr.decode(errors="replace"))
    return result.stdout


def codes_stopping_iconv(bench, codes, checks):
    """The Big5 codes among `codes` at which one of the comparisons would stop at an error.

    A file holds the codes one a line. For each check (letter, iconv's source, iconv's target)
    wenmap converts it from B to `letter`, and iconv converts the result; where iconv stops, the
    line of the position it reports names the code, which is left out before the check runs again.
    """
    stops = set()
    probe_big5, converted = bench.path("probe.B"), bench.path("probe")
    for letter, source, target in checks:
        while True:
            remaining = [code for code in codes if code not in stops]
            with open(probe_big5, "wb") as f:
                f.write(b"".join(code + b"\n" for code in remaining))
            probe = probe_big5  # not wenmap's B→B, which replaces the codes without a counterpart
            if letter != "B":
                bench.convert("B", probe_big5, letter, converted)
                probe = converted
            result = subprocess.run(["iconv", "-f", ICONV_NAMES[source], "-t", ICONV_NAMES[target], probe],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if result.returncode == 0:
                break
            position = re.search(r"position (\d+)", result.stderr)
            with open(probe, "rb") as f:
                line = f.read()[:int(position.group(1))].count(b"\n") if position else len(remaining)
            if line >= len(remaining):
                sys.exit(f"iconv {source}→{target} stopped where no code can be left out: {result.stderr}")
            stops.add(remaining[line])
    for path in (probe_big5, converted):
        if os.path.exists(path):
            os.remove(path)
    return stops


def comparison_checks(letters):
    """What the comparisons of the rows convert: (wenmap's B→X before iconv, iconv's source, target)."""
    checks = [("B", "B", "E"), ("E", "E", "B"), ("B", "B", "H")]
    if "U" in letters:
        checks += [("B", "B", "U"), ("U", "U", "B")]
    return checks


def manual_page_corpus(bench, letters):
    print("Downloading manpages-zh and making its Big5 text ...", file=sys.stderr)
    text, version, page_count = manual_pages(bench)
    big5 = utf8_to_big5(text)
    # Like the generated text, the corpus leaves out the few codes at which iconv would stop.
    pairs = BIG5_PAIR.findall(big5)
    stops = codes_stopping_iconv(bench, sorted(set(pairs)), comparison_checks(letters))
    left_out = len([pair for pair in pairs if pair in stops])
    big5 = BIG5_PAIR.sub(lambda m: b"" if m.group() in stops else m.group(), big5)
    copies = max(1, round(bench.args.mb * MB / len(big5)))
    path = bench.path("pages.B")
    with open(path, "wb") as f:
        for _ in range(copies):
            f.write(big5)
    codes = " ".join(code.hex().upper() for code in sorted(stops)) or "none"
    title = (f"Manual pages (the {page_count} zh_TW pages of manpages-zh {version}, {len(big5) / MB:.2f} MB "
             f"in Big5, repeated {copies} times; left out where iconv would stop: {codes}, {left_out} characters)")
    return Corpus(title, convert_to_every_code(bench, path, "pages", letters))


# ---- The rows ----

def pair_rows(bench, corpus, letters):
    """B→X and X→B for every X; X→B reads the file that wenmap made from B."""
    rows = []
    for letter in letters:
        for src, dst in (("B", letter), (letter, "B")):
            rows.append(pair_row(bench, corpus, src, dst, corpus.files[src]))
    return rows


def pair_row(bench, corpus, src, dst, path):
    pair = f"{src}→{dst}"
    iconv_src, iconv_dst, iconv_path = (src, dst, path) if pair in DIRECT_PAIRS else ("B", "E", corpus.files["B"])
    commands = [bench.wenmap(src, path, dst), bench.cat(path), bench.iconv(iconv_src, iconv_path, iconv_dst)]
    return Row(pair, path, f"iconv {iconv_src}→{iconv_dst}", iconv_path, commands)


def long_line_row(bench):
    """B→E of lines over 4 KB, to show how long lines fare; no targets."""
    path = bench.make_corpus("long.B", bench.args.mb / 4, 4200, 12000)
    row = pair_row(bench, Corpus("", {"B": path}), "B", "E", path)
    row.pair, row.targets = "B→E long lines", False
    return row


def time_rows(bench, rows):
    for row in rows:
        row.timings = bench.time_row(row.commands)
        print(f"  {row.pair} of {os.path.basename(row.src)} done", file=sys.stderr)


def peak_of_sizes(bench):
    """Peak of one wenmap B→E of generated text of each size, as (MB, KB)."""
    peaks = []
    for megabytes in (5, bench.args.large_mb):
        if megabytes <= 0:
            continue
        print(f"Peak memory of B→E on {megabytes:g} MB ...", file=sys.stderr)
        path = bench.make_corpus("size.B", megabytes, 60, 100)
        argv, stdout = bench.wenmap("B", path, "E")
        _, peak_kb, status = run(argv, stdout, bench.err, bench.memory)
        if status != 0:
            sys.exit(f"failed: {' '.join(argv)}")
        peaks.append((megabytes, peak_kb))
        os.remove(path)
        os.remove(bench.out)
    return peaks


# ---- The tables ----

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
    return f"{kb / 1024:.2f} MB"


def row_checks(row):
    """The targets of one row, each (what, met)."""
    if not row.targets:
        return []
    wenmap, cat, comparison = row.timings
    checks = [("wenmap's exit status 0", not wenmap.failure)]
    if row.pair in SPEED_TARGETS:
        goal = SPEED_TARGETS[row.pair]
        fast = not comparison.failure and paired_ratio(comparison, wenmap) >= goal
        checks.append((f"≥ {goal}× {row.comparison}", fast))
    limit = CAT_LIMIT_P if "P" in row.pair else CAT_LIMIT
    checks.append((f"≤ {limit}× cat", paired_ratio(wenmap, cat) <= limit))
    checks.append((f"peak < {memory(PEAK_LIMIT_KB)}", wenmap.peak_kb < PEAK_LIMIT_KB))
    return checks


def print_table(corpus_title, rows):
    print(f"\n{corpus_title}:\n")
    print("| pair | input | wenmap MB/s | comparison | its MB/s | wenmap ÷ it | cat MB/s | time ÷ cat "
          "| wenmap peak | its peak | targets |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for row in rows:
        size = os.path.getsize(row.src)
        wenmap, cat, comparison = row.timings
        comparison_cell = throughput(os.path.getsize(row.comparison_src), comparison)
        if comparison.failure:
            comparison_cell = "stopped early, see below"
        missed = [what for what, met in row_checks(row) if not met]
        target_cell = "—" if not row.targets else ("missed " + ", ".join(missed) if missed else "met")
        print(f"| {row.pair} | {os.path.basename(row.src)} {size / MB:.0f} MB | {throughput(size, wenmap)} "
              f"| {row.comparison} | {comparison_cell} | {paired_ratio(comparison, wenmap):.2f}× "
              f"| {rate(size, cat.median()):.0f} | {paired_ratio(wenmap, cat):.2f}× | {memory(wenmap.peak_kb)} "
              f"| {memory(comparison.peak_kb)} | {target_cell} |")


def print_peaks(peaks, rows):
    """The peak of B→E by file size, the one of the corpus's size from the rows."""
    b2e = next(row for row in rows if row.pair == "B→E")
    sizes = sorted(peaks + [(round(os.path.getsize(b2e.src) / MB), b2e.timings[0].peak_kb)])
    cells = ", ".join(f"{megabytes:g} MB: {memory(kb)}" for megabytes, kb in sizes)
    spread = max(kb for _, kb in sizes) - min(kb for _, kb in sizes)
    flat = spread < PEAK_SPREAD_KB and all(kb < PEAK_LIMIT_KB for _, kb in sizes)
    print(f"\nPeak of wenmap B→E by file size (generated text): {cells}; spread {spread} KB "
          f"(target: under {memory(PEAK_LIMIT_KB)}, spread under {PEAK_SPREAD_KB} KB): "
          f"{'met' if flat else 'missed'}.")


def machine():
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    glibc = subprocess.run(["iconv", "--version"], capture_output=True, text=True).stdout.splitlines()
    return f"{os.cpu_count()} CPUs ({cpu}); {glibc[0] if glibc else 'iconv of unknown version'}"


def report(bench):
    args = bench.args
    sys.stdout.reconfigure(line_buffering=True)
    letters = LETTERS + "U" if bench.has_utf8() else LETTERS
    tables = []
    if args.corpus != "manpages":
        generated = generated_corpus(bench, letters)
        tables.append((generated.title, pair_rows(bench, generated, letters) + [long_line_row(bench)]))
    if args.corpus != "generated":
        pages = manual_page_corpus(bench, letters)
        tables.append((pages.title, pair_rows(bench, pages, letters)))
    print(f"Timing {sum(len(rows) for _, rows in tables)} rows, {args.runs} runs each (after one warm-up) ...",
          file=sys.stderr)
    for _, rows in tables:
        time_rows(bench, rows)
    peaks = peak_of_sizes(bench) if args.corpus != "manpages" else []

    print(f"Run of {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC; {machine()}.")
    for title, rows in tables:
        print_table(title, rows)
    print(f"\nMedian of {args.runs} runs, range in brackets; MB = 10^6 bytes of input. The ratios are medians "
          "of the ratios within one round. Pairs without an iconv of their own are compared with iconv's B→E "
          "of the same text.")
    if "U" not in letters:
        print("\nB→U and U→B: skipped, this wenmap has no code set U.")
    target_rows = [row for _, rows in tables for row in rows if row.targets]
    met = [row for row in target_rows if all(ok for _, ok in row_checks(row))]
    print(f"\nTargets: {len(met)} of {len(target_rows)} rows meet all of theirs "
          "(the last column names what is missed).")
    if peaks:
        print_peaks(peaks, tables[0][1])
    for _, rows in tables:
        for row in rows:
            for timing in row.timings:
                if timing.failure:
                    print(f"Warning ({row.pair} of {os.path.basename(row.src)}): {timing.failure}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wenmap", required=True)
    parser.add_argument("--make-corpus", required=True)
    parser.add_argument("--mb", type=float, default=100, help="size of each corpus in MB of Big5 (default 100)")
    parser.add_argument("--runs", type=int, default=5, help="timed runs per command (default 5)")
    parser.add_argument("--corpus", choices=("generated", "manpages", "both"), default="both",
                        help="which corpora to time (default both)")
    parser.add_argument("--large-mb", type=float, default=1000,
                        help="size of the large file of the peak-memory check (default 1000, 0 leaves it out)")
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


if __name__ == "__main__":
    main()
