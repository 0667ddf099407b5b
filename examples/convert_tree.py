#!/usr/bin/env python3
"""Converts every file of a tree with Dask distributed, through the Python module wenmap.

    convert_tree.py --from BIG5 --to UTF-8 SRC DST [--workers N] [--scheduler ADDRESS]

Each file SRC/PATH becomes DST/PATH, holding exactly what `wenmap FROM SRC/PATH TO DST/PATH`
writes; code sets are named as wenmap.Converter takes them (BIG5 or B, UTF-8 or U, ...). Each file
with substituted codes gets a line of report on standard output, as the executable's report, and so
does each file with user-defined characters kept as private-use characters. A run
that stopped is resumed: a file converted before, with the same codes, whose source has the same
size and modification time and whose output is still the one written, is skipped (the record of
the files converted is DST/.convert_tree.journal, one JSON object a line).

Run it as examples/convert_tree.py (it takes the first python3 on the PATH, a virtual
environment's in one) or with any Python that imports wenmap and Dask distributed.

Without --scheduler the files are converted on a LocalCluster of --workers processes (default: the
number of CPUs); with it, on the Dask scheduler at ADDRESS, whose workers must import wenmap and
see SRC and DST at the same paths.
"""

import argparse
import json
import logging
import os
import sys
import time

import wenmap

JOURNAL = ".convert_tree.journal"
CHUNK = 1 << 20  # bytes read and converted at a time
BATCH_FILES, BATCH_BYTES = 64, 64 << 20  # the most in one task


def fail(message):
    sys.exit(f"convert_tree: {message}")


# The workers' side.

def substitution_report(path, tallies, title):
    """The executable's report of the tallies of one file: where the first of each kind lies, by
    line and byte (both from 1). Empty when nothing was substituted."""
    kinds = (("invalid code", "invalid codes"),
             (f"character without a counterpart in {title}", f"characters without a counterpart in {title}"))
    parts = []
    for (count, offset, code), (one, many) in zip(tallies, kinds):
        if count == 0:
            continue
        with open(path, "rb") as f:
            before = f.read(offset)
        line = before.count(b"\n") + 1
        byte = offset - (before.rfind(b"\n") + 1) + 1
        code = bytes.fromhex(code).hex(" ").upper()
        parts.append(f"{count} {one if count == 1 else many} (first at line {line}, byte {byte}: {code})")
    return "; ".join(parts)


def private_use_report(count):
    """The executable's line for the user-defined characters kept as private-use characters."""
    if count == 0:
        return ""
    if count == 1:
        return "1 user-defined character kept as a private-use character"
    return f"{count} user-defined characters kept as private-use characters"


def convert_file(src, dst, from_, to):
    """Converts the file src into dst (written beside it first, then renamed); returns its tallies
    as (count, first offset, first code in hex) for invalid and unmapped codes, and the count of
    user-defined characters."""
    converter = wenmap.Converter(from_, to)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    partial = os.path.join(os.path.dirname(dst), f".{os.path.basename(dst)}.convert_tree-partial")
    with open(src, "rb") as source, open(partial, "wb") as target:
        while chunk := source.read(CHUNK):
            target.write(converter.convert(chunk))
        target.write(converter.convert(b"", final=True))
    os.replace(partial, dst)
    return [(t.count, t.first_offset, t.first.hex()) for t in (converter.invalid, converter.unmapped)], \
        converter.private_use.count


def convert_batch(src_root, dst_root, paths, from_, to):
    """Converts the files `paths` (relative to the roots); returns one journal entry for each."""
    entries = []
    title = wenmap.Converter(from_, to).to.title
    for path in paths:
        src, dst = os.path.join(src_root, path), os.path.join(dst_root, path)
        before = os.stat(src)
        tallies, private_use = convert_file(src, dst, from_, to)
        written = os.stat(dst)
        entries.append({"path": path, "from": from_, "to": to, "size": before.st_size, "mtime_ns": before.st_mtime_ns,
                        "out_size": written.st_size, "out_mtime_ns": written.st_mtime_ns,
                        "report": substitution_report(src, tallies, title),
                        "private_use": private_use_report(private_use)})
    return entries


# The client's side.

def source_files(src_root):
    """The relative paths of the regular files under src_root, with their stat results."""
    for root, dirs, files in os.walk(src_root):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            if os.path.isfile(path):  # not a broken link, a pipe or a device
                yield os.path.relpath(path, src_root), os.stat(path)


def read_journal(path):
    """The last entry of each file in the journal; a line cut by a stop is left out."""
    entries = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    entry = json.loads(line)
                except json.JSONDecodeError:
                    continue
                entries[entry["path"]] = entry
    return entries


def unchanged(entry, st, dst, codes):
    """Whether the journal's entry says the file was converted with these codes from this source,
    into the output that is still there."""
    if entry is None or (entry["from"], entry["to"]) != codes:
        return False
    if (entry["size"], entry["mtime_ns"]) != (st.st_size, st.st_mtime_ns):
        return False
    try:
        out = os.stat(dst)
    except FileNotFoundError:
        return False
    return (entry["out_size"], entry["out_mtime_ns"]) == (out.st_size, out.st_mtime_ns)


def batches(files):
    """The (path, stat) pairs in groups of at most BATCH_FILES files and about BATCH_BYTES."""
    batch, size = [], 0
    for path, st in files:
        batch.append(path)
        size += st.st_size
        if len(batch) == BATCH_FILES or size >= BATCH_BYTES:
            yield batch
            batch, size = [], 0
    if batch:
        yield batch


def connect(args):
    try:
        from distributed import Client, LocalCluster
    except ImportError:
        fail("Dask distributed is missing: install the package python3-distributed")

    if args.scheduler:
        return Client(args.scheduler)
    cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True, dashboard_address=None,
                           silence_logs=logging.ERROR)
    return Client(cluster)


def run(client, args, todo, journal):
    """Converts the batches of `todo` on the cluster, a few per worker at a time, and records each
    file in the journal as its batch ends. Returns the entries."""
    from distributed import as_completed

    codes = (args.from_, args.to)
    pending = iter(todo)
    in_flight = as_completed()
    window = 4 * max(1, len(client.scheduler_info()["workers"]))

    def submit_next():
        batch = next(pending, None)
        if batch is not None:
            in_flight.add(client.submit(convert_batch, args.src, args.dst, batch, *codes, pure=False))

    for _ in range(window):
        submit_next()
    done = []
    for future in in_flight:
        entries = future.result()
        for entry in entries:
            journal.write(json.dumps(entry, ensure_ascii=False) + "\n")
        journal.flush()
        done.extend(entries)
        submit_next()
    return done


def main():
    parser = argparse.ArgumentParser(description="Converts every file of a tree with Dask, through wenmap.")
    parser.add_argument("--from", dest="from_", required=True, help="code set of the files in SRC")
    parser.add_argument("--to", required=True, help="code set of the files written in DST")
    parser.add_argument("src", metavar="SRC")
    parser.add_argument("dst", metavar="DST")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="workers of the local cluster")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a Dask scheduler to run on instead")
    args = parser.parse_args()
    args.src, args.dst = os.path.abspath(args.src), os.path.abspath(args.dst)
    try:  # the journal names the code sets as the library does
        args.from_, args.to = (wenmap.Converter(name, "U").from_.name for name in (args.from_, args.to))
    except wenmap.UnknownCodeSet as e:
        fail(e.args[0])
    if not os.path.isdir(args.src):
        fail(f"{args.src}: is not a directory")
    if os.path.commonpath([args.src, args.dst]) == args.src:
        fail(f"{args.dst}: lies inside {args.src}")
    os.makedirs(args.dst, exist_ok=True)

    journal_path = os.path.join(args.dst, JOURNAL)
    journal = read_journal(journal_path)
    codes = (args.from_, args.to)
    todo, skipped = [], []
    for path, st in source_files(args.src):
        entry = journal.get(path)
        if unchanged(entry, st, os.path.join(args.dst, path), codes):
            skipped.append(entry)
        else:
            todo.append((path, st))

    converted, starting, converting = [], 0.0, 0.0
    if todo:
        start = time.monotonic()
        with connect(args) as client, open(journal_path, "a", encoding="utf-8") as f:
            starting = time.monotonic() - start
            converted = run(client, args, batches(todo), f)
            converting = time.monotonic() - start - starting

    for entry in sorted(converted + skipped, key=lambda e: e["path"]):
        for report in (entry["report"], entry.get("private_use", "")):
            if report:
                print(f"{entry['path']}: {report}")
    with_reports = sum(1 for e in converted + skipped if e["report"])
    print(f"convert_tree: {len(converted)} files converted, {len(skipped)} unchanged and skipped, "
          f"{with_reports} with substitutions; {starting:.2f} s to start the cluster, {converting:.2f} s to convert",
          file=sys.stderr)


if __name__ == "__main__":
    main()
