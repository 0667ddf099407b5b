"""What the tests of the Python module share: the executable they compare with (WENMAP_EXE), the
code sets and codecs, random text, and the report of the executable as offsets."""

import functools
import os
import random
import re
import subprocess
import tempfile

import pytest
from hypothesis import configuration, settings

import wenmap

# Nothing of hypothesis's in the source tree: no example database, its caches in /tmp.
configuration.set_hypothesis_home_dir(os.path.join(tempfile.gettempdir(), "wenmap-hypothesis"))
settings.register_profile("wenmap", database=None)
settings.load_profile("wenmap")

LETTERS = "BINETLHPUKO"
CODECS = list(wenmap.CODECS)  # wenmap-big5 ... wenmap-nscp
CODE_OF_CODEC = {name: wenmap.Converter(code, "U").from_.letter for name, code in wenmap.CODECS.items()}


def exe_path():
    path = os.environ.get("WENMAP_EXE")
    if not path:
        pytest.fail("WENMAP_EXE names no executable (run the tests through python/tests/run.sh or ctest)")
    return path


@pytest.fixture(scope="session")
def exe():
    return exe_path()


def run_exe(src, dst, data, tmp_path):
    """The executable's output and report for `data` from code letter `src` to `dst`."""
    source, target = tmp_path / "in", tmp_path / "out"
    source.write_bytes(data)
    result = subprocess.run([exe_path(), src, str(source), dst, str(target)], capture_output=True, check=True)
    return target.read_bytes(), result.stderr.decode("ascii", "replace")


_FIRST = r"\(first at line (\d+), byte (\d+): ([0-9A-F ]+)\)"
_REPORTED = re.compile(r"(\d+) (?:invalid codes?|characters? without a counterpart in [^(]+) " + _FIRST)


def first_reported(data, report):
    """The offset and bytes of the first substituted code in the executable's report, or None."""
    firsts = []
    for count, line, byte, code in _REPORTED.findall(report):
        line_starts = [0] + [m.end() for m in re.finditer(b"\n", data)]
        firsts.append((line_starts[int(line) - 1] + int(byte) - 1, bytes.fromhex(code)))
    return min(firsts) if firsts else None


def random_text(rng, size):
    """Random bytes with line ends, shifts and escapes among them, as files of any code hold."""
    specials = b"\n\n\x0e\x0f\x1b$)*+AGHN\x8e\xa2\x00"
    return bytes(rng.choice(specials) if rng.random() < 0.08 else rng.randrange(256) for _ in range(size))


@pytest.fixture
def rng(request):
    return random.Random(request.node.name)


@functools.lru_cache(maxsize=None)
def held_characters(codec):
    """Every character that `codec` decodes some code to and encodes back: the characters its
    code set holds. Found by encoding every code point of planes 0 to 2."""
    held = set()
    for cp in [*range(0x20, 0xD800), *range(0xE000, 0x30000)]:
        try:
            decoded = chr(cp).encode(codec).decode(codec)
        except UnicodeError:
            continue
        if len(decoded) == 1:
            held.add(decoded)
    return "".join(sorted(held))
