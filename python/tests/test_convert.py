"""wenmap.convert, wenmap.Converter and wenmap.code_sets against the executable."""

import itertools
import threading

import pytest

import wenmap
from conftest import LETTERS, first_reported, random_text, run_exe

PAIRS = list(itertools.product(LETTERS, LETTERS))


@pytest.mark.parametrize("src,dst", PAIRS, ids=[a + b for a, b in PAIRS])
def test_convert_gives_the_executables_bytes_and_counts(src, dst, rng, tmp_path):
    data = random_text(rng, 20000)
    expected, report = run_exe(src, dst, data, tmp_path)
    assert wenmap.convert(data, src, dst) == expected
    converter = wenmap.Converter(src, dst)
    converter.convert(data, final=True)
    first = min(((t.first_offset, t.first) for t in (converter.invalid, converter.unmapped) if t.count), default=None)
    assert first == first_reported(data, report)


@pytest.mark.parametrize("src,dst", PAIRS, ids=[a + b for a, b in PAIRS])
def test_a_stream_cut_anywhere_gives_what_one_call_gives(src, dst, rng):
    data = random_text(rng, 6000)
    cuts = sorted(rng.sample(range(len(data)), 300))
    converter = wenmap.Converter(src, dst)
    pieces = [converter.convert(data[a:b]) for a, b in zip([0] + cuts, cuts + [len(data)])]
    assert b"".join(pieces) + converter.convert(b"", final=True) == wenmap.convert(data, src, dst)


def test_the_counts_name_the_first_code_of_each_kind():
    converter = wenmap.Converter("BIG5", "TELEGRAPH")
    converter.convert(b"ab\xa3\xe2\xa4\x40", final=True)
    assert (converter.invalid.count, converter.invalid.first_offset, converter.invalid.first) == (1, 2, b"\xa3\xe2")
    assert converter.unmapped.count == 0
    converter.reset()
    converter.convert(b"\xa4\x40", final=True)
    assert converter.invalid.count == 0


def test_user_defined_characters_are_counted_apart():
    converter = wenmap.Converter("BIG5", "UTF-8")
    assert converter.convert(b"a\xfa\x40\xfe\xfe", final=True) == "a\ue000\ue310".encode()
    assert (converter.private_use.count, converter.private_use.first_offset, converter.private_use.first) == (2, 1, b"\xfa\x40")
    assert converter.invalid.count == converter.unmapped.count == 0


def test_skip_writes_nothing_for_a_bad_code():
    converter = wenmap.Converter("B", "U", policy="skip")
    assert converter.convert(b"a\xa3\xe2b\n", final=True) == b"ab\n"
    assert converter.invalid.count == 1


def test_inputs_with_the_buffer_protocol():
    data = b"\xa4\x40\xa4\x41\n"
    expected = wenmap.convert(data, "B", "U")
    assert wenmap.convert(bytearray(data), "B", "U") == expected
    assert wenmap.convert(memoryview(data), "B", "U") == expected


@pytest.mark.parametrize("name", ["B", "b", "BE", "ba", "big5", "Big5", "TEL", "telegraph", "euc", "EUC-TW", "utf8"])
def test_code_sets_by_letter_name_or_alias_in_any_case(name):
    wenmap.Converter(name, "U")


@pytest.mark.parametrize("name", ["", "Q", "BIG", "BX", "UTF-16"])
def test_an_unknown_name_is_an_error(name):
    with pytest.raises(wenmap.UnknownCodeSet):
        wenmap.convert(b"", name, "U")
    with pytest.raises(ValueError):
        wenmap.Converter("U", name)


def test_code_sets_list_every_set_with_its_substitute():
    sets = wenmap.code_sets()
    assert "".join(s.letter for s in sets) == LETTERS
    for s in sets:
        assert wenmap.Converter(s.name, s.letter).to.name == s.name
        if s.alias is not None:
            assert wenmap.Converter(s.alias, "U").from_.name == s.name
        # An invalid code comes out as the substitute, after SO where it needs one, and the end of
        # the text returns a shifted output to SI.
        closed = b"\x0f" if s.letter in "HP" else b""
        assert wenmap.convert(b"\xa3\xe2", "BIG5", s.letter) in (s.substitute + closed, b"\x0e" + s.substitute + closed)


def test_a_large_conversion_lets_other_threads_run():
    # While one thread converts 48 MB in a converter, this thread can only find that converter
    # busy if the conversion runs without the GIL.
    converter = wenmap.Converter("B", "E")
    data = b"\xa4\x40\xa4\x41 text\n" * 4_000_000
    done = threading.Event()
    thread = threading.Thread(target=lambda: (converter.convert(data, final=True), done.set()))
    thread.start()
    found_busy = False
    while not done.is_set():
        try:
            converter.convert(b"")
        except RuntimeError:
            found_busy = True
    thread.join()
    assert found_busy
