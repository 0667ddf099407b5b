"""The codecs wenmap-*: the executable's text, Python's conventions for errors, and incremental,
stream and file use."""

import codecs
import io

import pytest

import wenmap
from conftest import CODE_OF_CODEC, CODECS, first_reported, held_characters, random_text, run_exe

SUBSTITUTE = {s.letter: s.substitute for s in wenmap.code_sets()}
UNSHIFTED = [c for c in CODECS if CODE_OF_CODEC[c] not in "HP"]  # whose codes need no shift


def test_every_code_set_has_its_codec():
    assert {CODE_OF_CODEC[c] for c in CODECS} == set("BINETLHP")
    for name in CODECS:
        assert codecs.lookup(name).name == name
        assert codecs.lookup(name.upper().replace("-", "_")).name == name


@pytest.mark.parametrize("codec", CODECS)
def test_decoding_gives_the_executables_text_and_first_error(codec, rng, tmp_path):
    data = random_text(rng, 20000)
    expected, report = run_exe(CODE_OF_CODEC[codec], "U", data, tmp_path)
    assert data.decode(codec, "replace") == expected.decode("utf-8")
    start, code = first_reported(data, report)
    with pytest.raises(UnicodeDecodeError) as error:
        data.decode(codec)
    e = error.value
    assert (e.encoding, e.object, e.start, e.object[e.start:e.end]) == (codec, data, start, code)


@pytest.mark.parametrize("codec", CODECS)
def test_encoding_gives_the_executables_bytes_and_first_error(codec, rng, tmp_path):
    held, others = held_characters(codec), "é€\U0001F600\n\n abc"
    text = "".join(rng.choice(held if rng.random() < 0.9 else others) for _ in range(5000))
    utf8 = text.encode()
    expected, report = run_exe("U", CODE_OF_CODEC[codec], utf8, tmp_path)
    assert text.encode(codec, "replace") == expected
    offset, code = first_reported(utf8, report)
    with pytest.raises(UnicodeEncodeError) as error:
        text.encode(codec)
    e = error.value
    assert (e.object, e.start, e.end) == (text, len(utf8[:offset].decode()), len(utf8[:offset].decode()) + 1)
    assert text[e.start].encode() == code


@pytest.mark.parametrize("codec,data,start,end,reason", [
    ("wenmap-big5", b"ab\xff\xfecd", 2, 4, "invalid code in BIG5"),
    ("wenmap-big5", b"ab\xa4", 2, 3, "no counterpart in UTF-8"),  # a lead byte at the end
    ("wenmap-euc", b"a\x8e\xa2\xff\xffb", 1, 5, "invalid code in EUC"),
    ("wenmap-ibmhost", b"a\x0e\xff\xff\x0fb", 2, 4, "invalid code in IBM host"),
    ("wenmap-telegraph", b"\xa1\xb7\x81\x40", 2, 4, "invalid code in telegraph code"),
])
def test_a_strict_decoding_error_names_the_bad_code(codec, data, start, end, reason):
    with pytest.raises(UnicodeDecodeError) as error:
        data.decode(codec)
    assert (error.value.start, error.value.end, error.value.reason) == (start, end, reason)
    # "replace" puts one U+FFFD in its place, "ignore" nothing.
    replaced = data.decode(codec, "replace")
    assert replaced.count("\ufffd") == 1
    assert data.decode(codec, "ignore") == replaced.replace("\ufffd", "")


@pytest.mark.parametrize("codec", UNSHIFTED)
@pytest.mark.parametrize("text,start", [("aéb", 1), ("a\ud800b", 1), ("\ufeffab", 0), ("ab\U00010000", 2)])
def test_a_strict_encoding_error_names_the_bad_character(codec, text, start):
    with pytest.raises(UnicodeEncodeError) as error:
        text.encode(codec)
    assert (error.value.start, error.value.end) == (start, start + 1)
    substitute = SUBSTITUTE[CODE_OF_CODEC[codec]]
    expected = text[:start].encode() + substitute + text[start + 1:].encode()
    assert text.encode(codec, "replace") == expected
    assert text.encode(codec, "ignore") == expected.replace(substitute, b"")


def test_the_byte_order_mark_is_dropped_by_convert_but_is_a_character_to_the_codecs():
    assert wenmap.convert("\ufeffab".encode(), "U", "B") == b"ab"
    assert "\ufeffab".encode("wenmap-big5", "ignore") == b"ab"
    assert "\ufeffab".encode("wenmap-big5", "replace") == SUBSTITUTE["B"] + b"ab"


@pytest.mark.parametrize("chunks", [
    [b"ab\xa4", b"\x40\xff\xfe\n"],   # the bad code in the second chunk
    [b"ab\xff", b"\xfe\n"],           # cut between the chunks
    [bytes([b]) for b in b"\xa4\x40a\n\xa4\x40\xff\xfe\n"],
])
def test_an_incremental_error_points_into_the_bytes_it_holds(chunks):
    decoder = codecs.getincrementaldecoder("wenmap-big5")()
    with pytest.raises(UnicodeDecodeError) as error:
        for chunk in chunks:
            decoder.decode(chunk)
        decoder.decode(b"", final=True)
    e = error.value
    assert e.object[e.start:e.end] == b"\xff\xfe"


def test_an_incremental_error_in_a_held_line_of_a_shifted_code():
    # IBM host input is converted a line at a time: the error shows at a line end or later.
    decoder = codecs.getincrementaldecoder("wenmap-ibmhost")()
    data = b"ab\x0e\x4c\x84\xff\xff\x0f\ncd\n"
    with pytest.raises(UnicodeDecodeError) as error:
        for b in data:
            decoder.decode(bytes([b]))
        decoder.decode(b"", final=True)
    e = error.value
    assert e.object[e.start:e.end] == b"\xff\xff"


def test_an_incremental_encoding_error_points_into_the_text_it_holds():
    encoder = codecs.getincrementalencoder("wenmap-ibmhost")()
    with pytest.raises(UnicodeEncodeError) as error:
        for c in "中文\nab中é\n":
            encoder.encode(c)
    e = error.value
    assert e.object[e.start:e.end] == "é"


@pytest.mark.parametrize("codec", CODECS)
def test_incremental_codecs_keep_shift_state_and_cut_codes(codec, rng):
    text = "".join(rng.choice(held_characters(codec) + "ab\n") for _ in range(3000))
    data = text.encode(codec)
    encoder = codecs.getincrementalencoder(codec)()
    assert b"".join(encoder.encode(c) for c in text) + encoder.encode("", final=True) == data
    decoder = codecs.getincrementaldecoder(codec)()
    assert "".join(decoder.decode(bytes([b])) for b in data) + decoder.decode(b"", final=True) == text
    assert "".join(codecs.iterdecode((bytes([b]) for b in data), codec)) == text
    assert b"".join(codecs.iterencode(iter(text), codec)) == data


@pytest.mark.parametrize("codec", CODECS)
def test_files_and_streams(codec, rng, tmp_path):
    text = "".join(rng.choice(held_characters(codec) + "ab\n") for _ in range(3000)) + "\n"
    path = tmp_path / "text"
    with open(path, "w", encoding=codec, newline="") as f:
        f.write(text)
    assert path.read_bytes() == text.encode(codec)
    with open(path, encoding=codec, newline="") as f:
        assert f.read() == text
    with open(path, encoding=codec, newline="") as f:
        assert f.readlines() == text.splitlines(keepends=True)
    reader = codecs.getreader(codec)(io.BytesIO(text.encode(codec)))
    assert reader.read(7) + reader.read() == text
    reader = codecs.getreader(codec)(io.BytesIO(text.encode(codec)))
    assert list(reader) == text.splitlines(keepends=True)
    buffer = io.BytesIO()
    writer = codecs.getwriter(codec)(buffer)
    writer.write(text[:100])
    writer.writelines([text[100:]])
    writer.reset()
    assert buffer.getvalue() == text.encode(codec)


def test_a_stream_reader_gives_a_last_line_without_line_end():
    data = "ab中".encode("wenmap-ibmhost")
    assert codecs.getreader("wenmap-ibmhost")(io.BytesIO(data)).read() == "ab中"


def test_an_unknown_error_handler_is_a_lookup_error():
    with pytest.raises(LookupError):
        b"\xff\xfe".decode("wenmap-big5", "no-such-handler")


def _mark(error):
    """A registered handler of the tests: what the error's span holds, and on after it."""
    bad = error.object[error.start:error.end]
    return f"<{bad.hex() if isinstance(bad, bytes) else ' '.join(f'U+{ord(c):04X}' for c in bad)}>", error.end


codecs.register_error("wenmap-test-mark", _mark)
HANDLERS = ["backslashreplace", "surrogateescape", "wenmap-test-mark"]


def decoded_by_hand(data, codec, errors):
    """Python's loop of a decoding error handler, over strict decoding of what follows each bad
    code as a stream of its own (which a code set without shifts allows)."""
    text, at = "", 0
    while True:
        try:
            return text + data[at:].decode(codec)
        except UnicodeDecodeError as e:
            start, end = at + e.start, at + e.end
            text += data[at:start].decode(codec)
            replacement, at = codecs.lookup_error(errors)(UnicodeDecodeError(codec, data, start, end, e.reason))
            text += replacement


@pytest.mark.parametrize("codec", UNSHIFTED)
@pytest.mark.parametrize("errors", HANDLERS)
def test_registered_handlers_decode_as_pythons_loop_does(codec, errors, rng):
    data = random_text(rng, 3000)
    expected = decoded_by_hand(data, codec, errors)
    assert data.decode(codec, errors) == expected
    decoder = codecs.getincrementaldecoder(codec)(errors)
    assert "".join(decoder.decode(data[i:i + 7]) for i in range(0, len(data), 7)) + decoder.decode(b"", True) == expected


@pytest.mark.parametrize("codec", CODECS)
@pytest.mark.parametrize("errors", ["xmlcharrefreplace", "backslashreplace", "namereplace", "wenmap-test-mark"])
def test_registered_handlers_encode_as_pythons_loop_does(codec, errors, rng):
    held, others = held_characters(codec), "é€\U0001F600"
    text = "".join(rng.choice(held if rng.random() < 0.8 else others) for _ in range(2000))
    handler = codecs.lookup_error(errors)
    expected = ""
    for n, c in enumerate(text):
        try:
            c.encode(codec)
            expected += c
        except UnicodeEncodeError:
            expected += handler(UnicodeEncodeError(codec, text, n, n + 1, "test"))[0]
    # The replacements are ASCII, so the expected bytes are those of the replaced text.
    assert text.encode(codec, errors) == expected.encode(codec)
    encoder = codecs.getincrementalencoder(codec)(errors)
    pieces = [encoder.encode(text[i:i + 5]) for i in range(0, len(text), 5)]
    assert b"".join(pieces) + encoder.encode("", True) == expected.encode(codec)


@pytest.mark.parametrize("data,expected", [
    (b"\x0e\x4c\x84\xff\xff\x4c\xc5\x0f\n", "中\\xff\\xff文\n"),  # in SO before and after the bad code
    (b"a\x0e\xff\xff\x0fb\n", "a\\xff\\xffb\n"),
])
def test_a_handler_goes_on_in_the_shift_state_of_ibm_host_input(data, expected):
    assert data.decode("wenmap-ibmhost", "backslashreplace") == expected


def test_no_handler_goes_on_after_a_bad_code_in_nsc_with_protocol():
    with pytest.raises(ValueError, match="shift state"):
        b"\x1b$)G\x0e\xff\xff\x0f".decode("wenmap-nscp", "backslashreplace")


@pytest.mark.parametrize("codec", UNSHIFTED)
def test_tell_and_seek_in_a_text_file(codec, rng, tmp_path):
    # Lines of about 40 characters: tell() searches from the start of the line.
    text = "".join("\n" if rng.random() < 0.025 else rng.choice(held_characters(codec) + "ab  ") for _ in range(20000))
    path = tmp_path / "text"
    path.write_bytes(text.encode(codec))
    with open(path, encoding=codec, newline="") as f:
        marks, read = [], 0
        while piece := f.read(rng.randrange(1, 50)):
            read += len(piece)
            marks.append((f.tell(), read))
        for cookie, at in rng.sample(marks, 200):
            f.seek(cookie)
            assert f.read(30) == text[at:at + 30]


@pytest.mark.parametrize("codec", ["wenmap-ibmhost", "wenmap-nscp"])
def test_tell_within_a_line_of_a_shifted_code_is_refused(codec):
    f = io.TextIOWrapper(io.BytesIO("中文\n中文".encode(codec)), encoding=codec, newline="")
    assert f.read(4) == "中文\n中"
    with pytest.raises(ValueError, match="shift state"):
        f.tell()
