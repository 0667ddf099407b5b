"""examples/convert_tree.py on a local cluster of two workers: every output is the executable's,
the report is the executable's, and a second run converts only what changed."""

import os
import subprocess
import sys

import pytest

from conftest import held_characters, random_text, run_exe

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "convert_tree.py")


def make_tree(root, rng, count):
    """`count` files in nested folders: Big5 text with a few bad codes, random bytes, empty files
    and one file of several chunks."""
    held = held_characters("wenmap-big5")
    paths = []
    for n in range(count):
        path = os.path.join(root, f"d{n % 7}", f"e{n % 3}", f"f{n}.txt")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if n % 10 == 0:
            data = random_text(rng, rng.randrange(2000))
        elif n % 50 == 1:
            data = b""
        else:
            text = "".join(rng.choice(held + "ab \n") for _ in range(rng.randrange(1, 400)))
            data = text.encode("wenmap-big5") + (b"\xff\xfe" if n % 4 == 0 else b"")
        with open(path, "wb") as f:
            f.write(data)
        paths.append(os.path.relpath(path, root))
    with open(os.path.join(root, "large.txt"), "wb") as f:
        f.write(("中文 text\n" * 300_000).encode("wenmap-big5"))
    return paths + ["large.txt"]


def convert_tree(src, dst):
    result = subprocess.run([sys.executable, SCRIPT, "--from", "BIG5", "--to", "UTF-8", str(src), str(dst),
                             "--workers", "2"], capture_output=True, text=True, check=True)
    return result.stdout, result.stderr


@pytest.fixture(scope="module")
def tree(tmp_path_factory):
    import random

    src = tmp_path_factory.mktemp("src")
    return src, make_tree(src, random.Random(20), 300)


def test_every_output_and_report_is_the_executables(tree, tmp_path):
    src, paths = tree
    dst = tmp_path / "dst"
    report, summary = convert_tree(src, dst)
    assert f"{len(paths)} files converted, 0 unchanged" in summary
    expected_report = []
    for path in sorted(paths):
        expected, exe_report = run_exe("B", "U", (src / path).read_bytes(), tmp_path)
        assert (dst / path).read_bytes() == expected, path
        substitutions = [line for line in exe_report.splitlines() if line.startswith("wenmap: ")]
        expected_report += [f"{path}: {line[len('wenmap: '):]}" for line in substitutions]
    assert expected_report, "the tree holds bad codes"
    assert report.splitlines() == expected_report


def test_a_second_run_converts_only_what_changed(tree, tmp_path):
    src, paths = tree
    dst = tmp_path / "dst"
    convert_tree(src, dst)
    stamps = {p: os.stat(dst / p).st_mtime_ns for p in paths}
    report, summary = convert_tree(src, dst)
    assert f"0 files converted, {len(paths)} unchanged and skipped" in summary
    assert {p: os.stat(dst / p).st_mtime_ns for p in paths} == stamps
    # A changed source and a removed output are converted again, and nothing else.
    changed, removed = paths[5], paths[6]
    with open(src / changed, "ab") as f:
        f.write(b"\xa4\x40\n")
    os.remove(dst / removed)
    first_report = report
    report, summary = convert_tree(src, dst)
    assert f"2 files converted, {len(paths) - 2} unchanged and skipped" in summary
    for path in (changed, removed):
        assert (dst / path).read_bytes() == run_exe("B", "U", (src / path).read_bytes(), tmp_path)[0]
    assert report == first_report


@pytest.fixture(scope="module")
def bare_venv(tmp_path_factory):
    """A virtual environment without the system's packages: wenmap comes from PYTHONPATH, and
    Dask is missing."""
    venv = tmp_path_factory.mktemp("venv")
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", str(venv)], check=True)
    return venv


def test_the_example_runs_from_a_virtual_environment_and_names_the_missing_package(bare_venv, tmp_path):
    env = dict(os.environ, PATH=f"{bare_venv / 'bin'}{os.pathsep}{os.environ['PATH']}")
    (tmp_path / "src").mkdir()
    (tmp_path / "src" / "a.txt").write_bytes("中文\n".encode("wenmap-big5"))
    assert os.access(SCRIPT, os.X_OK)
    result = subprocess.run([SCRIPT, "--help"], capture_output=True, text=True, env=env)
    assert (result.returncode, result.stderr) == (0, "")
    assert "--from" in result.stdout
    result = subprocess.run([SCRIPT, "--from", "BIG5", "--to", "UTF-8", str(tmp_path / "src"), str(tmp_path / "dst")],
                            capture_output=True, text=True, env=env)
    assert result.returncode == 1
    assert result.stderr.count("\n") == 1 and "python3-distributed" in result.stderr, result.stderr
