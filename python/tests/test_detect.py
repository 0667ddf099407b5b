"""wenmap.detect against the executable's --detect."""

import random
import subprocess

import pytest

import wenmap
from conftest import exe_path

LETTER = "這個程式把檔案從一種中文碼轉換成另一種，每一個字都要正確，不能遺失任何資料。\n" * 3


def detected_by_exe(data, tmp_path):
    """The name and confidence that wenmap --detect prints for `data`, (None, 0.0) for unknown."""
    path = tmp_path / "file"
    path.write_bytes(data)
    line = subprocess.run([exe_path(), "--detect", str(path)], capture_output=True, text=True).stdout
    answer = line.strip().rpartition(": ")[2].split(",")[0].split(" ")
    if answer[0] == "unknown":
        return None, 0.0
    return answer[0], float(answer[1]) if len(answer) > 1 else 1.0


@pytest.mark.parametrize("code", ["BIG5", "IBM5550", "EUC-TW", "TCA", "TELEGRAPH", "IBMHOST", "NSCP", "UTF-8"])
def test_names_the_set_the_executable_names(code, tmp_path):
    data = wenmap.convert(LETTER.encode(), "UTF-8", code)
    name, confidence = wenmap.detect(data)
    assert name == code
    assert (name, round(confidence, 2)) == detected_by_exe(data, tmp_path)


def test_ascii_unknown_and_the_prefix(tmp_path):
    assert wenmap.detect(b"plain\n") == ("ASCII", 1.0)
    noise = random.Random(3).randbytes(4096)
    assert wenmap.detect(noise) == (None, 0.0) == detected_by_exe(noise, tmp_path)
    big5 = b"x" * 100 + wenmap.convert(LETTER.encode(), "UTF-8", "BIG5")
    assert wenmap.detect(big5, prefix=100) == ("ASCII", 1.0)
    assert wenmap.detect(bytearray(big5))[0] == "BIG5"
    assert wenmap.detect(memoryview(big5))[0] == "BIG5"


def test_refuses_what_is_no_buffer():
    with pytest.raises(TypeError):
        wenmap.detect("text")
