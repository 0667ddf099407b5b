#!/usr/bin/python3
"""Times the Python module on the real-text corpus: wenmap.convert and the wenmap-big5 codec
against the executable and Python's own big5 codec, Big5 to Unicode and back, in one run; the
wenmap-big5hkscs codec against Python's big5hkscs on the corpus as Hong Kong text, and
wenmap-big5uao against it on the lines of the corpus that both read and write alike; the time of
one call of each codec on short texts, a line and 20 MB; and the peak memory of each decoding
200 MB (--memory-mb), each in a process of its own.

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


def per_call(commands, runs, calls):
    """Median microseconds per call of each command, called `calls` times in a run (the commands
    taking turns as in time_row)."""
    def repeated(command):
        return lambda: [command() for _ in range(calls)]
    medians = time_row({name: repeated(command) for name, command in commands.items()}, runs)
    return {name: t / calls * 1e6 for name, t in medians.items()}


def call_rows(big5, runs):
    """(title, {codec: µs per call}) for short texts, a line at a time, and the whole corpus cut to
    20 MB, each decoded and encoded by both codecs with errors='replace'."""
    text = big5.decode("big5", "replace")
    six = "".join(c for c in text[:5000] if c > "\x7f")[:6]  # the corpus's first six non-ASCII characters
    twelve = six.encode("big5")
    lines = [line for line in text.splitlines(keepends=True) if any(c > "\x7f" for c in line)][:300]
    coded = [line.encode("big5") for line in lines]
    mb20 = big5[:20_000_000]
    mb20_text = mb20.decode("big5", "replace")
    codecs_ = ("wenmap-big5", "big5")
    average = sum(map(len, coded)) / len(coded)
    return [
        (f"decode {len(twelve)} bytes", per_call({c: lambda c=c: twelve.decode(c) for c in codecs_}, runs, 20000)),
        (f"encode {len(six)} characters", per_call({c: lambda c=c: six.encode(c) for c in codecs_}, runs, 20000)),
        (f"decode one line ({len(coded)} lines of {average:.0f} bytes)",
         per_call({c: lambda c=c: [b.decode(c, "replace") for b in coded] for c in codecs_}, runs, 10)),
        (f"encode one line ({len(lines)} lines)",
         per_call({c: lambda c=c: [t.encode(c, "replace") for t in lines] for c in codecs_}, runs, 10)),
        ("decode 20 MB", per_call({c: lambda c=c: mb20.decode(c, "replace") for c in codecs_}, runs, 1)),
        ("encode 20 MB", per_call({c: lambda c=c: mb20_text.encode(c, "replace") for c in codecs_}, runs, 1)),
    ], len(lines)


def print_calls(rows, lines):
    print("| per call, errors='replace' | wenmap-big5 µs | Python big5 µs | wenmap-big5 ÷ Python big5 |")
    print("|---|---|---|---|")
    for title, times in rows:
        per_line = title.startswith(("decode one line", "encode one line"))
        wenmap_us, python_us = (times[c] / (lines if per_line else 1) for c in ("wenmap-big5", "big5"))
        print(f"| {title} | {wenmap_us:.2f} | {python_us:.2f} | {wenmap_us / python_us:.2f}× |")


# Decodes the file argv[1] with the codec argv[2] and prints the RSS with the input read and the
# peak RSS after decoding it, in KB. The input is read into a bytes object of its size, so that
# reading it leaves no peak of its own.
MEMORY_CHILD = """
import os, resource, sys
import wenmap
data = bytearray(os.path.getsize(sys.argv[1]))
with open(sys.argv[1], "rb", buffering=0) as f:
    f.readinto(data)
with open("/proc/self/statm") as f:
    read = int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024
text = data.decode(sys.argv[2], "replace")
print(read, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""


def memory_rows(big5, scratch, size):
    """The peak RSS of decoding `size` bytes of the corpus (repeated) with each codec, each in a
    process of its own: {codec: (KB after reading, KB after decoding)}."""
    path = scratch.path("memory.B")
    with open(path, "wb") as f:
        f.write((big5 * (size // len(big5) + 1))[:size])
    peaks = {}
    for codec in ("wenmap-big5", "big5"):
        result = subprocess.run([sys.executable, "-c", MEMORY_CHILD, path, codec], capture_output=True, text=True,
                                check=True)
        peaks[codec] = tuple(int(n) for n in result.stdout.split())
    os.remove(path)
    return peaks


def print_memory(peaks, size):
    print(f"| decoding {size / MB:.0f} MB, errors='replace' | peak RSS MB | of it beyond the input MB |")
    print("|---|---|---|")
    for codec, (read, peak) in peaks.items():
        print(f"| {codec} | {peak / 1024:.0f} | {(peak - read) / 1024:.0f} |")
    (wread, wpeak), (pread, ppeak) = peaks["wenmap-big5"], peaks["big5"]
    print(f"| wenmap-big5 ÷ Python big5 | {wpeak / ppeak:.2f}× | {(wpeak - wread) / (ppeak - pread):.2f}× |")


def hkscs_corpus(big5):
    """The corpus as Hong Kong text: its lines that both codecs read as the same characters and
    write back as they were (the symbols that glibc's BIG5-HKSCS, and so wenmap, reads otherwise
    than Python's big5hkscs are left out), with a line of forty characters of the extension after
    every 2000 lines, from the codes 8740 and on, C6A1 and on and FA40 and on that both read so."""
    codecs_ = ("wenmap-big5hkscs", "big5hkscs")

    def alike(code):
        try:
            texts = {code.decode(c) for c in codecs_}
            return len(texts) == 1 and all(next(iter(texts)).encode(c) == code for c in codecs_)
        except UnicodeError:
            return False
    extension = [bytes((lead, trail)) for lead in (*range(0x87, 0xA1), 0xC6, 0xC7, 0xC8, *range(0xFA, 0xFF))
                 for trail in (*range(0x40, 0x7F), *range(0xA1, 0xFF))
                 if (lead, trail) >= (0xC6, 0xA1) or lead != 0xC6]
    extension = [code for code in extension if alike(code)]
    lines = [line for line in big5.splitlines(keepends=True) if alike(line)]
    chunks = []
    for n, start in enumerate(range(0, len(lines), 2000)):
        chunks += lines[start:start + 2000]
        chunks.append(b"".join(extension[(40 * n + i) % len(extension)] for i in range(40)) + b"\n")
    return b"".join(chunks)


def hkscs_rows(big5, runs):
    """(title, {codec: seconds}) for the Hong Kong corpus both ways, with errors="strict"."""
    data = hkscs_corpus(big5)
    text = data.decode("big5hkscs")
    size = len(data) / MB
    decode = {c: lambda c=c: data.decode(c) for c in ("wenmap-big5hkscs", "big5hkscs")}
    encode = {c: lambda c=c: text.encode(c) for c in ("wenmap-big5hkscs", "big5hkscs")}
    return [(f"BIG5-HKSCS → Unicode, errors='strict', {size:.1f} MB", size, time_row(decode, runs)),
            (f"Unicode → BIG5-HKSCS, errors='strict', {size:.1f} MB", size, time_row(encode, runs))]


def print_hkscs(table):
    print("| direction | wenmap-big5hkscs MB/s | Python big5hkscs MB/s | wenmap-big5hkscs ÷ Python big5hkscs |")
    print("|---|---|---|---|")
    for title, size, times in table:
        ours, theirs = times["wenmap-big5hkscs"], times["big5hkscs"]
        print(f"| {title} | {size / ours:.0f} | {size / theirs:.0f} | {theirs / ours:.2f}× |")


def shared_with_hkscs(big5):
    """The lines of `big5` that wenmap-big5uao and Python's big5hkscs read as the same text and write
    back as the same bytes."""
    def shared(line):
        try:
            text = line.decode("wenmap-big5uao")
            return text == line.decode("big5hkscs") and text.encode("wenmap-big5uao") == line == text.encode("big5hkscs")
        except UnicodeError:
            return False
    return b"".join(line for line in big5.splitlines(keepends=True) if shared(line))


def uao_rows(big5, runs):
    """(title, size, {codec: seconds}) of wenmap-big5uao and Python's big5hkscs, each way, on the
    text both hold."""
    data = shared_with_hkscs(big5)
    text = data.decode("big5hkscs")
    size = len(data) / MB
    decode = {"wenmap-big5uao": lambda: data.decode("wenmap-big5uao"), "Python big5hkscs": lambda: data.decode("big5hkscs")}
    encode = {"wenmap-big5uao": lambda: text.encode("wenmap-big5uao"), "Python big5hkscs": lambda: text.encode("big5hkscs")}
    return [(f"decode, {size:.1f} MB", size, time_row(decode, runs)), (f"encode, {size:.1f} MB", size, time_row(encode, runs))]


def print_uao(table):
    print("| BIG5-UAO, errors='strict' | wenmap-big5uao MB/s | Python big5hkscs MB/s | wenmap-big5uao ÷ Python big5hkscs |")
    print("|---|---|---|---|")
    for title, size, times in table:
        ours, theirs = size / times["wenmap-big5uao"], size / times["Python big5hkscs"]
        print(f"| {title} | {ours:.0f} | {theirs:.0f} | {ours / theirs:.2f}× |")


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
    parser.add_argument("--memory-mb", type=int, default=200, help="MB decoded for the memory row")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as root:
        scratch = Scratch(root)
        pages, version, count = corpus_tools.manual_pages(scratch)
        corpus = corpus_tools.utf8_to_big5(pages)
        big5 = corpus * args.repeat
        table = rows(big5, os.path.abspath(args.wenmap), scratch, args.runs)
        hkscs = hkscs_rows(big5, args.runs)
        calls, lines = call_rows(corpus * (20_000_000 // len(corpus) + 1), args.runs)
        uao = uao_rows(big5, args.runs)
        memory_size = args.memory_mb * 1_000_000
        peaks = memory_rows(corpus, scratch, memory_size)
    print(f"Python {sys.version.split()[0]}, wenmap {wenmap.__version__}; the {count} zh_TW pages of "
          f"manpages-zh {version} in Big5 ({len(corpus) / MB:.1f} MB), {args.repeat} times; median of {args.runs} runs.")
    print()
    print_table(table)
    print()
    print_hkscs(hkscs)
    print()
    print_calls(calls, lines)
    print()
    print_uao(uao)
    print()
    print_memory(peaks, memory_size)


if __name__ == "__main__":
    main()
