#!/usr/bin/env python3
"""Times wenmap against glibc iconv, ICU's uconv and cat on two corpora and prints Markdown tables.

The corpora: Big5 text from a seeded generator, and the Chinese (Taiwan) manual pages of Debian's
manpages-zh converted to Big5 by iconv, each repeated to the same size. Every row runs its commands
alternately (the order reversed on every other run) after one warm-up run, so that a busy machine
slows them alike. Throughput is input megabytes (10^6 bytes) per second of the whole process; GNU
time reports each child's peak resident memory. Besides: the task-clock of a ten-byte file for
every pair (perf stat), thousands of small files one process each, and lines of a gigabyte.
Called by bench/run.sh, which builds the binaries.
"""

import argparse
import datetime
import glob
import gzip
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

from against import paired_times

MB = 1e6
LETTERS = "INETLHPUKO"  # the code sets paired with B
ALL_LETTERS = "BINETLHPUKO"
ICONV_NAMES = {"B": "BIG5", "E": "EUC-TW", "H": "IBM937", "P": "ISO-2022-CN", "U": "UTF-8", "K": "BIG5-HKSCS"}
UCONV_NAMES = {"B": "Big5", "U": "UTF-8"}
# The iconv code nearest to each code set, for the start-up comparison: the IBM sets and the
# telegraph code are read like Big5 text, the NSC internal code like EUC-TW.
NEAREST_ICONV = {"B": "B", "I": "B", "N": "E", "E": "E", "T": "B", "L": "B", "H": "H", "P": "P", "U": "U", "K": "K", "O": "B"}
# Pairs compared with iconv between the same two codes; every other pair is compared with iconv's
# B→E of the same text.
DIRECT_PAIRS = {"B→E", "E→B", "B→H", "B→U", "U→B"}
UCONV_PAIRS = {"B→U", "U→B"}  # also compared with uconv, which must be slower
# How many times faster than iconv a pair must be.
SPEED_TARGETS = {"B→E": 5, "E→B": 4, "B→H": 5, "B→U": 4, "U→B": 4}
# wenmap's time over cat's, by corpus, for pairs without P and pairs with P on one side.
CAT_LIMITS = {"generated": (3, 4), "manpages": (2.5, 2.5)}
PEAK_LIMIT_KB = 4096
PEAK_SPREAD_KB = 256  # how far the peaks of files of different sizes may lie apart
LONG_LINE_PAIRS = ("H→B", "H→P", "P→U")  # input that holds a shift state across its one line
REFORMAT_ROW = "B→U N1"  # the column reformatter on the one line: one column of 20 bytes
# The pairs timed against other executables (--against): every pair with H or P on either side,
# and a few common ones.
AGAINST_PAIRS = [f"{a}→{b}" for a in ALL_LETTERS for b in ALL_LETTERS if {"H", "P"} & {a, b}] + ["B→E", "B→U", "U→B"]
AGAINST_SLOWER = 1.03  # a ratio above it is marked
STARTUP_TEXT = b"ab\xa4\xa4 \xb0\xea\xa4\xe5\n"  # ten bytes: ASCII and three characters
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
    kind: str  # "generated" or "manpages"
    title: str
    files: dict  # code letter → the same text in that code (B is the source)


@dataclass
class Peer:
    name: str  # for the table: "iconv B→E", "uconv"
    command: tuple  # (argv, stdout)
    src: str


@dataclass
class Row:
    pair: str
    src: str
    kind: str  # the corpus's kind, which sets the limit against cat
    peers: list  # iconv first, then uconv where it has the pair
    targets: bool = True
    timings: list = field(default_factory=list)  # wenmap, cat, then one per peer
    size: int = 0  # input bytes, for inputs removed before the tables are printed


def spawn(argv, stdout_path, stderr_path):
    actions = [
        (os.POSIX_SPAWN_OPEN, 1, stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
        (os.POSIX_SPAWN_OPEN, 2, stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    return os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)


def run(argv, stdout_path, stderr_path, memory_path):
    """Runs argv with its standard output sent to stdout_path; returns (seconds, peak KB, status).

    GNU time reports the peak: a child spawned straight from Python would inherit the
    interpreter's own peak, which the kernel carries over an exec.
    """
    timed = ["/usr/bin/time", "-f", "%M", "-o", memory_path, "--"] + argv
    start = time.perf_counter()
    _, status, _ = os.wait4(spawn(timed, stdout_path, stderr_path), 0)
    seconds = time.perf_counter() - start
    with open(memory_path) as f:
        peak_kb = int(f.read().split()[-1])
    return seconds, peak_kb, os.waitstatus_to_exitcode(status)


def run_bare(argv, stdout_path, stderr_path):
    """Runs argv without GNU time in between; returns (wall seconds, CPU seconds, status)."""
    start = time.perf_counter()
    _, status, usage = os.wait4(spawn(argv, stdout_path, stderr_path), 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status)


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

    def uconv(self, src_letter, src, dst_letter):
        return ["uconv", "-f", UCONV_NAMES[src_letter], "-t", UCONV_NAMES[dst_letter], src], self.out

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


def generated_corpus(bench):
    print(f"Generating {bench.args.mb:g} MB of Big5 text and its conversions ...", file=sys.stderr)
    big5 = bench.make_corpus("text.B", bench.args.mb, 60, 100)
    title = f"Generated text ({bench.args.mb:g} MB of Big5 from `make_corpus`, lines of 60–100 bytes)"
    return Corpus("generated", title, convert_to_every_code(bench, big5, "text", LETTERS))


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


# What the comparisons of the rows convert: (wenmap's B→X before iconv, iconv's source, target).
COMPARISON_CHECKS = [("B", "B", "E"), ("E", "E", "B"), ("B", "B", "H"), ("B", "B", "U"), ("U", "U", "B")]


def manual_page_corpus(bench):
    print("Downloading manpages-zh and making its Big5 text ...", file=sys.stderr)
    text, version, page_count = manual_pages(bench)
    big5 = utf8_to_big5(text)
    # Like the generated text, the corpus leaves out the few codes at which iconv would stop.
    pairs = BIG5_PAIR.findall(big5)
    stops = codes_stopping_iconv(bench, sorted(set(pairs)), COMPARISON_CHECKS)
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
    return Corpus("manpages", title, convert_to_every_code(bench, path, "pages", LETTERS))


# ---- The rows of the corpora ----

def pair_rows(bench, corpus):
    """B→X and X→B for every X; X→B reads the file that wenmap made from B."""
    rows = []
    for letter in LETTERS:
        for src, dst in (("B", letter), (letter, "B")):
            rows.append(pair_row(bench, corpus, src, dst, corpus.files[src]))
    return rows


def pair_row(bench, corpus, src, dst, path):
    pair = f"{src}→{dst}"
    iconv_src, iconv_dst, iconv_path = (src, dst, path) if pair in DIRECT_PAIRS else ("B", "E", corpus.files["B"])
    peers = [Peer(f"iconv {iconv_src}→{iconv_dst}", bench.iconv(iconv_src, iconv_path, iconv_dst), iconv_path)]
    if pair in UCONV_PAIRS:
        peers.append(Peer("uconv", bench.uconv(src, path, dst), path))
    return Row(pair, path, corpus.kind, peers)


def long_line_row(bench):
    """B→E of lines over 4 KB, to show how long lines fare; no targets."""
    path = bench.make_corpus("long.B", bench.args.mb / 4, 4200, 12000)
    row = pair_row(bench, Corpus("generated", "", {"B": path}), "B", "E", path)
    row.pair, row.targets = "B→E long lines", False
    return row


def time_rows(bench, rows):
    for row in rows:
        commands = [bench.wenmap(row.pair[0], row.src, row.pair[2]), bench.cat(row.src)]
        row.timings = bench.time_row(commands + [peer.command for peer in row.peers])
        print(f"  {row.pair} of {os.path.basename(row.src)} done", file=sys.stderr)


def against_rows(bench, corpus, other):
    """(pair, other's CPU seconds, wenmap's, median ratio) for each pair of AGAINST_PAIRS, from
    paired rounds of the two executables on the corpus's file in the pair's input code."""
    rows = []
    for pair in AGAINST_PAIRS:
        src, dst = pair[0], pair[2]
        rows.append((pair, *paired_times(other, bench.args.wenmap, src, dst, corpus.files[src], bench.args.runs)))
    print(f"  paired against {other} on {corpus.kind} done", file=sys.stderr)
    return rows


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


# ---- Start-up, small files, one long line ----

def startup_inputs(bench):
    """The ten-byte text in every code, by letter: for wenmap its own conversions of the Big5 text,
    for iconv iconv's."""
    ours = {"B": bench.path("startup.B")}
    with open(ours["B"], "wb") as f:
        f.write(STARTUP_TEXT)
    for letter in ALL_LETTERS[1:]:
        ours[letter] = bench.path(f"startup.{letter}")
        bench.convert("B", ours["B"], letter, ours[letter])
    theirs = {"B": ours["B"]}
    for letter in set(NEAREST_ICONV.values()) - {"B"}:
        theirs[letter] = bench.path(f"startup.iconv.{letter}")
        with open(theirs[letter], "wb") as f:
            subprocess.run(["iconv", "-f", ICONV_NAMES["B"], "-t", ICONV_NAMES[letter], ours["B"]], stdout=f,
                           check=True)
    return ours, theirs


STARTUP_ROUNDS = 5  # the start-up runs are split into rounds that alternate the two commands


def task_clock_ms(bench, argv, stdout, runs):
    """The mean task-clock of `argv` over `runs` runs, by perf stat, in milliseconds."""
    stat = bench.path("perf.stat")
    perf = ["perf", "stat", "-x", ",", "-e", "task-clock", "-r", str(runs), "-o", stat, "--"]
    _, _, status = run_bare(perf + argv, stdout, bench.err)
    if status != 0:
        sys.exit(f"failed with status {status}: {' '.join(perf + argv)}")
    with open(stat) as f:
        for line in f:
            fields = line.split(",")
            if len(fields) > 2 and fields[2].startswith("task-clock"):
                return float(fields[0])
    sys.exit(f"perf stat gave no task-clock for {' '.join(argv)}")


def startup(bench):
    """Task-clock of a ten-byte file for every pair and for iconv's nearest pair, in rounds that
    alternate the two (the order reversed every other round), so that both run under the same
    load: {pair: (wenmap ms, iconv ms, iconv's pair)}, each the mean of all runs."""
    print(f"Start-up: a ten-byte file, {bench.args.startup_runs} runs a pair ...", file=sys.stderr)
    ours, theirs = startup_inputs(bench)
    runs = max(1, bench.args.startup_runs // STARTUP_ROUNDS)
    figures = {}
    for src in ALL_LETTERS:
        for dst in ALL_LETTERS:
            near_src, near_dst = NEAREST_ICONV[src], NEAREST_ICONV[dst]
            commands = [bench.wenmap(src, ours[src], dst), bench.iconv(near_src, theirs[near_src], near_dst)]
            totals = [0.0, 0.0]
            for round_no in range(STARTUP_ROUNDS):
                for i in (0, 1) if round_no % 2 == 0 else (1, 0):
                    totals[i] += task_clock_ms(bench, *commands[i], runs)
            figures[f"{src}→{dst}"] = (totals[0] / STARTUP_ROUNDS, totals[1] / STARTUP_ROUNDS, f"{near_src}→{near_dst}")
    return figures


def cut_small_files(bench, big5, count):
    """`count` files of 2–20 KB cut at line starts from random places of `big5` (seeded)."""
    with open(big5, "rb") as f:
        text = f.read()
    folder = bench.path("small")
    os.mkdir(folder)
    chooser = random.Random(1)
    paths = []
    for number in range(count):
        size = chooser.randint(2000, 20000)
        start = chooser.randrange(0, len(text) - size)
        start = text.find(b"\n", start) + 1  # at a line start, so that no code is cut
        end = text.rfind(b"\n", start, start + size) + 1 or start + size
        paths.append(os.path.join(folder, f"{number}.B"))
        with open(paths[-1], "wb") as f:
            f.write(text[start:end])
    return paths


@dataclass
class SmallFiles:
    pair: str
    count: int
    megabytes: float
    wall: list  # total seconds of wenmap, iconv
    cpu: list


def small_files(bench, corpus):
    """Each small file converted by one wenmap process and one iconv process, in turn, the order
    reversed on every other file; the totals of each."""
    count = bench.args.small_files
    print(f"Small files: {count} files cut from the manual pages ...", file=sys.stderr)
    paths = cut_small_files(bench, corpus.files["B"], count)
    megabytes = sum(os.path.getsize(p) for p in paths) / MB
    results = []
    for dst in ("E", "U"):
        wall, cpu = [0.0, 0.0], [0.0, 0.0]
        for number, path in enumerate(paths):
            commands = [bench.wenmap("B", path, dst), bench.iconv("B", path, dst)]
            for i in (0, 1) if number % 2 == 0 else (1, 0):
                seconds, used, status = run_bare(*commands[i], bench.err)
                if status != 0 and i == 0:
                    sys.exit(f"failed: {' '.join(commands[i][0])}")
                wall[i] += seconds
                cpu[i] += used
        results.append(SmallFiles(f"B→{dst}", count, megabytes, wall, cpu))
    shutil.rmtree(os.path.dirname(paths[0]))
    return results


def strip_line_ends(src, dst):
    with open(src, "rb") as f, open(dst, "wb") as out:
        while chunk := f.read(1 << 20):
            out.write(chunk.replace(b"\n", b""))


def one_line_rows(bench):
    """H→B, H→P and P→U of one line of about `--line-mb` MB of Big5 text without a line end, and
    the reformatter's B→U N1 of it, and of lines of the same size in the shapes of LINE_SHAPES, each
    timed once against cat; for the peak memory above all."""
    megabytes = bench.args.line_mb
    print(f"One line of {megabytes:g} MB ...", file=sys.stderr)
    lines = bench.make_corpus("line.lines.B", megabytes, 60, 100)
    big5 = bench.path("line.B")
    strip_line_ends(lines, big5)
    os.remove(lines)
    files = {"B": big5}
    for letter in "HP":
        files[letter] = bench.path(f"line.{letter}")
        bench.convert("B", big5, letter, files[letter])
    rows = [one_line_row(bench, pair, files[pair[0]]) for pair in LONG_LINE_PAIRS]
    rows.append(one_line_row(bench, REFORMAT_ROW, big5, ["N1", "20", "40"]))
    os.remove(big5)
    # Lines of the shapes that hold no long run of plain bytes, each in a file of its own.
    for name, letter, unit in LINE_SHAPES:
        path = bench.path(f"{name}.{letter}")
        write_repeated(path, unit, megabytes)
        rows += [one_line_row(bench, pair, path) for pair in LONG_LINE_PAIRS if pair[0] == letter]
        os.remove(path)
    return rows


# One line of each shape: the name of its file, its code set and the unit it repeats; a unit
# that starts with SO and goes on in pairs is one SO and then nothing but pairs.
LINE_SHAPES = (
    ("so-runs", "H", b"\x0e\x4c\x41\x4c\x42\x0f\x20\x61\x62\x20"),
    ("so-runs", "P", b"\x0e\x44\x21\x44\x22\x0f\x20\x61\x62\x20"),
    ("one-so", "H", b"\x0e\x4c\x41"),
    ("one-so", "P", b"\x0e\x44\x21"),
    ("escapes", "P", b"\x1b$)G\x0e\x44\x21\x0f\x1bN\x21\x21 "),
)


def write_repeated(path, unit, megabytes):
    """`unit` repeated to `megabytes` MB, without a line end; a unit of SO and pairs is written as
    one SO and then its pairs alone."""
    size = int(megabytes * MB)
    head, body = (unit[:1], unit[1:]) if unit[0] == 0x0E and len(unit) == 3 else (b"", unit)
    block = body * max(1, (1 << 20) // len(body))
    with open(path, "wb") as f:
        f.write(head)
        written = len(head)
        while written < size:
            piece = block[: size - written]
            f.write(piece)
            written += len(piece)


def one_line_row(bench, pair, src, options=()):
    """`pair` of the one line in `src` (with the command line's `options` after the operands), timed
    once after a warm-up against cat."""
    row = Row(pair, src, "generated", [], size=os.path.getsize(src))
    argv, out = bench.wenmap(pair[0], row.src, pair[2])
    commands = [(argv + list(options), out), bench.cat(row.src)]
    runs, bench.args.runs = bench.args.runs, 1
    row.timings = bench.time_row(commands)
    bench.args.runs = runs
    print(f"  {pair} of {os.path.basename(src)} done", file=sys.stderr)
    return row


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


def cat_limit(row):
    plain, with_p = CAT_LIMITS[row.kind]
    return with_p if "P" in row.pair else plain


def row_checks(row):
    """The targets of one row, each (what, met)."""
    if not row.targets:
        return []
    wenmap, cat, *peers = row.timings
    checks = [("wenmap's exit status 0", not wenmap.failure)]
    if row.pair in SPEED_TARGETS:
        goal = SPEED_TARGETS[row.pair]
        checks.append((f"≥ {goal}× {row.peers[0].name}",
                       not peers[0].failure and paired_ratio(peers[0], wenmap) >= goal))
    if len(peers) > 1:
        checks.append((f"faster than {row.peers[1].name}", paired_ratio(peers[1], wenmap) > 1))
    checks.append((f"≤ {cat_limit(row):g}× cat", paired_ratio(wenmap, cat) <= cat_limit(row)))
    checks.append((f"peak < {memory(PEAK_LIMIT_KB)}", wenmap.peak_kb < PEAK_LIMIT_KB))
    return checks


def target_cell(row):
    missed = [what for what, met in row_checks(row) if not met]
    return "—" if not row.targets else ("missed " + ", ".join(missed) if missed else "met")


def print_table(corpus_title, rows):
    print(f"\n{corpus_title}:\n")
    print("| pair | input | wenmap MB/s | cat MB/s | time ÷ cat | comparison | its MB/s | wenmap ÷ it "
          "| uconv MB/s | wenmap ÷ uconv | wenmap peak | its peak | targets |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for row in rows:
        size = os.path.getsize(row.src)
        wenmap, cat, *peers = row.timings
        cells = []
        for peer, timing in zip(row.peers, peers):
            speed = throughput(os.path.getsize(peer.src), timing)
            if timing.failure:
                speed = "stopped early, see below"
            cells.append((speed, f"{paired_ratio(timing, wenmap):.2f}×"))
        iconv_speed, iconv_ratio = cells[0]
        uconv_speed, uconv_ratio = cells[1] if len(cells) > 1 else ("—", "—")
        print(f"| {row.pair} | {os.path.basename(row.src)} {size / MB:.0f} MB | {throughput(size, wenmap)} "
              f"| {rate(size, cat.median()):.0f} | {paired_ratio(wenmap, cat):.2f}× | {row.peers[0].name} "
              f"| {iconv_speed} | {iconv_ratio} | {uconv_speed} | {uconv_ratio} | {memory(wenmap.peak_kb)} "
              f"| {memory(peers[0].peak_kb)} | {target_cell(row)} |")


def print_one_line_table(rows, megabytes):
    print(f"\nOne line of {megabytes:g} MB without a line end: Big5 text in B, H and P (line.B, line.H, "
          "line.P; B→U N1 is the column reformatter), short SO runs between ASCII fields (so-runs), one SO "
          "and then pairs (one-so), escape sequences every few bytes (escapes); one run each after a "
          "warm-up:\n")
    print("| pair | input | wenmap MB/s | cat MB/s | time ÷ cat | wenmap peak | peak < 4 MB |")
    print("|---|---|---|---|---|---|---|")
    for row in rows:
        size = row.size
        wenmap, cat = row.timings
        print(f"| {row.pair} | {os.path.basename(row.src)} {size / MB:.0f} MB | {rate(size, wenmap.median()):.0f} "
              f"| {rate(size, cat.median()):.0f} | {paired_ratio(wenmap, cat):.2f}× | {memory(wenmap.peak_kb)} "
              f"| {'met' if wenmap.peak_kb < PEAK_LIMIT_KB and not wenmap.failure else 'missed'} |")


def print_against(title, other, rows, runs):
    print(f"\n{title}, against `{other}`: CPU time (user + system) in seconds, the two executables in turn, "
          f"median of {runs} rounds after a warm-up; new ÷ old is the median of the ratios within one round, "
          f"✗ above {AGAINST_SLOWER:.2f}.\n")
    print("| pair | old s | new s | new ÷ old |")
    print("|---|---|---|---|")
    for pair, old, new, ratio in rows:
        print(f"| {pair} | {old:.3f} | {new:.3f} | {ratio:.3f}{' ✗' if ratio > AGAINST_SLOWER else ''} |")
    slower = [pair for pair, _, _, ratio in rows if ratio > AGAINST_SLOWER]
    print(f"\nPairs slower than {AGAINST_SLOWER:.2f}× the old: {', '.join(slower) if slower else 'none'}")


def print_startup(figures, runs):
    print(f"\nStart-up: task-clock in ms of a ten-byte file (mean of {runs} runs by perf stat in {STARTUP_ROUNDS} rounds alternating with iconv), wenmap / iconv's "
          "nearest pair (B, I, T, L as BIG5; N, E as EUC-TW; H as IBM937; P as ISO-2022-CN; U as UTF-8); "
          "rows are the input, columns the output:\n")
    print("| in \\ out | " + " | ".join(ALL_LETTERS) + " |")
    print("|---|" + "---|" * len(ALL_LETTERS))
    for src in ALL_LETTERS:
        cells = []
        for dst in ALL_LETTERS:
            ours, theirs, _ = figures[f"{src}→{dst}"]
            cells.append(f"{ours:.2f} / {theirs:.2f}" + ("" if ours <= theirs else " ✗"))
        print(f"| {src} | " + " | ".join(cells) + " |")
    over = [pair for pair, (ours, theirs, _) in figures.items() if ours > theirs]
    ratios = [ours / theirs for ours, theirs, _ in figures.values()]
    print(f"\nwenmap ÷ iconv: median {statistics.median(ratios):.2f}×, range {min(ratios):.2f}–{max(ratios):.2f}×; "
          f"{len(over)} of {len(figures)} pairs cost more than iconv's (✗).")


def print_small_files(results):
    print("\nSmall files, one process per file, wenmap and iconv in turn:\n")
    print("| pair | files | MB | wenmap s | iconv s | wenmap ÷ iconv | wenmap CPU s | iconv CPU s | total ≤ iconv's |")
    print("|---|---|---|---|---|---|---|---|---|")
    for r in results:
        print(f"| {r.pair} | {r.count} | {r.megabytes:.1f} | {r.wall[0]:.2f} | {r.wall[1]:.2f} "
              f"| {r.wall[0] / r.wall[1]:.2f}× | {r.cpu[0]:.2f} | {r.cpu[1]:.2f} "
              f"| {'met' if r.wall[0] <= r.wall[1] else 'missed'} |")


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


def print_summary(tables, figures, small, long_rows):
    """One line per target of the issue: the figures of each corpus and whether it is met."""
    print("\nTargets:\n")
    print("| target | generated | manual pages | met? |")
    print("|---|---|---|---|")
    by_kind = {rows[0].kind: rows for _, rows in tables}
    kinds = ("generated", "manpages")

    def line(target, cells, met):
        print(f"| {target} | {cells.get('generated', '—')} | {cells.get('manpages', '—')} "
              f"| {'met' if met else 'missed'} |")

    for pair, goal in SPEED_TARGETS.items():
        cells, met, peer = {}, True, None
        for kind in kinds:
            row = next((r for r in by_kind.get(kind, []) if r.pair == pair), None)
            if row is None:
                continue
            peer = row.peers[0].name
            wenmap, _, *peers = row.timings
            ratio = paired_ratio(peers[0], wenmap)
            cells[kind] = f"{ratio:.2f}×"
            met &= ratio >= goal and not peers[0].failure
            if len(peers) > 1:
                uconv = paired_ratio(peers[1], wenmap)
                cells[kind] += f", {uconv:.2f}× uconv"
                met &= uconv > 1
        extra = " and faster than uconv" if pair in UCONV_PAIRS else ""
        if peer is not None:  # a pair left out of every corpus run has no row
            line(f"{pair} ≥ {goal}× {peer}{extra}", cells, met)
    cells, met = {}, True
    for kind in kinds:
        rows = [r for r in by_kind.get(kind, []) if r.targets]
        if not rows:
            continue
        over = [r for r in rows if paired_ratio(r.timings[0], r.timings[1]) > cat_limit(r)]
        worst = max(rows, key=lambda r: paired_ratio(r.timings[0], r.timings[1]))
        cells[kind] = (f"{len(over)} of {len(rows)} over; most {paired_ratio(worst.timings[0], worst.timings[1]):.2f}× "
                       f"({worst.pair})")
        met &= not over
    limits = CAT_LIMITS
    line(f"every pair ≤ {limits['manpages'][0]:g}× cat on the pages, ≤ {limits['generated'][0]:g}× on generated "
         f"text ({limits['generated'][1]:g}× with P)", cells, met)
    if figures:
        over = [pair for pair, (ours, theirs, _) in figures.items() if ours > theirs]
        worst = max(figures, key=lambda pair: figures[pair][0] / figures[pair][1])
        ours, theirs, near = figures[worst]
        print(f"| start-up: every pair's task-clock ≤ iconv's nearest | {len(over)} of {len(figures)} pairs over; "
              f"most {worst} {ours:.2f} ms against {near} {theirs:.2f} ms | | {'missed' if over else 'met'} |")
    for r in small:
        print(f"| {r.count} small files {r.pair}: total ≤ iconv's | | {r.wall[0] / r.wall[1]:.2f}× iconv's time "
              f"| {'met' if r.wall[0] <= r.wall[1] else 'missed'} |")
    peaks = {kind: max(r.timings[0].peak_kb for r in rows) for kind, rows in by_kind.items()}
    if long_rows:
        peaks["generated"] = max(peaks.get("generated", 0), *(r.timings[0].peak_kb for r in long_rows))
    line("peak < 4 MB in every row (the long line included)", {k: memory(v) for k, v in peaks.items()},
         all(v < PEAK_LIMIT_KB for v in peaks.values()))


def machine():
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    glibc = subprocess.run(["iconv", "--version"], capture_output=True, text=True).stdout.splitlines()
    icu = subprocess.run(["uconv", "--version"], capture_output=True, text=True).stdout.strip()
    return f"{os.cpu_count()} CPUs ({cpu}); {glibc[0] if glibc else 'iconv of unknown version'}; {icu}"


def report(bench):
    args = bench.args
    sys.stdout.reconfigure(line_buffering=True)
    tables = []
    corpora = []
    pages = None
    if args.corpus != "manpages":
        generated = generated_corpus(bench)
        corpora.append(generated)
        tables.append((generated.title, pair_rows(bench, generated) + [long_line_row(bench)]))
    if args.corpus != "generated":
        pages = manual_page_corpus(bench)
        corpora.append(pages)
        tables.append((pages.title, pair_rows(bench, pages)))
    print(f"Timing {sum(len(rows) for _, rows in tables)} rows, {args.runs} runs each (after one warm-up) ...",
          file=sys.stderr)
    for _, rows in tables:
        time_rows(bench, rows)
    paired = [(corpus.title.split(" (")[0], other, against_rows(bench, corpus, other))
              for corpus in corpora for other in args.against]
    peaks = peak_of_sizes(bench) if args.corpus != "manpages" else []
    figures = startup(bench) if args.startup_runs > 0 else {}
    small = small_files(bench, pages) if pages is not None and args.small_files > 0 else []
    long_rows = one_line_rows(bench) if args.line_mb > 0 else []

    print(f"Run of {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC; {machine()}.")
    for title, rows in tables:
        print_table(title, rows)
    print(f"\nMedian of {args.runs} runs, range in brackets; MB = 10^6 bytes of input. The ratios are medians "
          "of the ratios within one round. Pairs without an iconv of their own are compared with iconv's B→E "
          "of the same text.")
    for title, other, rows in paired:
        print_against(title, other, rows, args.runs)
    if peaks:
        print_peaks(peaks, tables[0][1])
    if long_rows:
        print_one_line_table(long_rows, args.line_mb)
    if figures:
        print_startup(figures, args.startup_runs)
    if small:
        print_small_files(small)
    print_summary(tables, figures, small, long_rows)
    for _, rows in tables + [("", long_rows)]:
        for row in rows:
            for timing in row.timings:
                if timing.failure:
                    print(f"Warning ({row.pair} of {os.path.basename(row.src)}): {timing.failure}")


def check_code_sets(wenmap):
    """Stops unless the benchmark knows every code set that `wenmap --list` lists (one line each;
    the indented lines after it give its further names)."""
    listing = subprocess.run([wenmap, "--list"], capture_output=True, text=True, check=True).stdout
    listed = "".join(line.split()[0] for line in listing.splitlines() if line.strip() and not line[0].isspace())
    if listed != ALL_LETTERS or set(NEAREST_ICONV) != set(listed) or LETTERS != listed[1:]:
        sys.exit(f"bench.py: wenmap --list gives the code sets {listed}, the benchmark knows {ALL_LETTERS}: "
                 "give a new set its place in ALL_LETTERS, LETTERS and NEAREST_ICONV")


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
    parser.add_argument("--line-mb", type=float, default=1000,
                        help="MB of Big5 text in the one line of H and P input (default 1000, 0 leaves it out)")
    parser.add_argument("--startup-runs", type=int, default=50,
                        help="perf stat runs of the ten-byte file per pair (default 50, 0 leaves it out)")
    parser.add_argument("--small-files", type=int, default=10000,
                        help="small files cut from the manual pages (default 10000, 0 leaves them out)")
    parser.add_argument("--against", action="append", default=[], metavar="WENMAP",
                        help="also time another wenmap executable against this one on the pairs with H or P "
                             "and B→E, B→U, U→B of each corpus, in paired rounds (may be given more than once)")
    parser.add_argument("--dir", help="where to make the files (default /dev/shm, else the temp dir)")
    parser.add_argument("--keep", action="store_true", help="keep the generated files")
    args = parser.parse_args()
    check_code_sets(args.wenmap)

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
