"""The codecs wenmap-*: the executable's text, Python's conventions for errors, and incremental,
stream and file use."""

import codecs
import contextlib
import io

import pytest

import wenmap
from conftest import CODE_OF_CODEC, CODECS, first_reported, held_characters, random_text, run_exe

UNSHIFTED = [c for c in CODECS if CODE_OF_CODEC[c] not in "HP"]  # whose codes need no shift


def test_every_code_set_has_its_codec():
    assert {CODE_OF_CODEC[c] for c in CODECS} == set("BINETLHPKO")
    for name in CODECS:
        assert codecs.lookup(name).name == name
        assert codecs.lookup(name.upper().replace("-", "_")).name == name


@pytest.mark.parametrize("code_set", [s for s in wenmap.code_sets() if s.codec], ids=lambda s: s.name)
def test_a_codec_answers_every_name_of_its_set(code_set):
    names = [code_set.name, code_set.alias, *code_set.more_names]
    for name in filter(None, names):
        for spelling in (name, name.lower(), name.upper().replace("-", "_"), name.lower().replace("-", " ")):
            assert codecs.lookup("wenmap-" + spelling).name == code_set.codec, spelling
    assert codecs.lookup(code_set.codec.upper()).name == code_set.codec


@pytest.mark.parametrize("name", ["wenmap-utf-8", "wenmap-", "wenmap-b", "big5-wenmap", "wenmap-big"])
def test_names_of_no_codec_are_lookup_errors(name):
    with pytest.raises(LookupError):
        codecs.lookup(name)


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
    _, report = run_exe("U", CODE_OF_CODEC[codec], utf8, tmp_path)
    # "replace" writes "?" for what the set lacks, where the executable writes the set's substitute.
    held = set(held)
    replaced = "".join(c if c < "\x80" or c in held else "?" for c in text)
    assert text.encode(codec, "replace") == run_exe("U", CODE_OF_CODEC[codec], replaced.encode(), tmp_path)[0]
    offset, code = first_reported(utf8, report)
    with pytest.raises(UnicodeEncodeError) as error:
        text.encode(codec)
    e = error.value
    assert (e.object, e.start, e.end) == (text, len(utf8[:offset].decode()), len(utf8[:offset].decode()) + 1)
    assert text[e.start].encode() == code


@pytest.mark.parametrize("codec,data,start,end,reason", [
    ("wenmap-big5", b"ab\xa3\xe2cd", 2, 4, "invalid code in BIG5"),
    ("wenmap-big5", b"ab\xa4", 2, 3, "invalid code in BIG5"),  # a lead byte cut short by the end
    ("wenmap-euc", b"a\x8e\xa2\xff\xffb", 1, 5, "invalid code in EUC"),
    ("wenmap-ibmhost", b"a\x0e\xff\xff\x0fb", 2, 4, "invalid code in IBM host"),
    ("wenmap-telegraph", b"\xa1\xb7\xfe\xfe", 2, 4, "invalid code in telegraph code"),
])
def test_a_strict_decoding_error_names_the_bad_code(codec, data, start, end, reason):
    with pytest.raises(UnicodeDecodeError) as error:
        data.decode(codec)
    assert (error.value.start, error.value.end, error.value.reason) == (start, end, reason)
    # "replace" puts one U+FFFD in its place, "ignore" nothing.
    replaced = data.decode(codec, "replace")
    assert replaced.count("\ufffd") == 1
    assert data.decode(codec, "ignore") == replaced.replace("\ufffd", "")


@pytest.mark.parametrize("data", [b"x\xffQ\x80Ry\n", b"\xa4\x30\xa4\x40\xa3\x31\xa4"])
def test_an_ascii_byte_after_a_bad_code_is_read_as_pythons_big5_reads_it(data):
    assert data.decode("wenmap-big5", "replace") == data.decode("big5", "replace")


@pytest.mark.parametrize("codec", UNSHIFTED)
# ก U+0E01 is a character of no code set (BIG5-HKSCS and BIG5-UAO hold é).
@pytest.mark.parametrize("text,start", [("a\u0e01b", 1), ("a\ud800b", 1), ("\ufeffab", 0), ("ab\U00010000", 2)])
def test_a_strict_encoding_error_names_the_bad_character(codec, text, start):
    with pytest.raises(UnicodeEncodeError) as error:
        text.encode(codec)
    assert (error.value.start, error.value.end) == (start, start + 1)
    expected = text[:start].encode() + b"?" + text[start + 1:].encode()
    assert text.encode(codec, "replace") == expected
    assert text.encode(codec, "ignore") == expected.replace(b"?", b"")


def test_the_byte_order_mark_is_dropped_by_convert_but_is_a_character_to_the_codecs():
    assert wenmap.convert("\ufeffab".encode(), "U", "B") == b"ab"
    assert "\ufeffab".encode("wenmap-big5", "ignore") == b"ab"
    assert "\ufeffab".encode("wenmap-big5", "replace") == b"?ab"


@pytest.mark.parametrize("codec", ["wenmap-big5", "wenmap-ibmhost"])
@pytest.mark.parametrize("pieces", [["\ufeffa"], ["", "\ufeffa"], ["a", "\ufeff"], ["", "", "\ufeff"]])
def test_a_ufeff_is_a_character_in_any_call(codec, pieces):
    strict = codecs.getincrementalencoder(codec)()
    with pytest.raises(UnicodeEncodeError):
        for piece in pieces:
            strict.encode(piece)
        strict.encode("", final=True)
    replacing = codecs.getincrementalencoder(codec)("replace")
    encoded = b"".join(replacing.encode(piece) for piece in pieces) + replacing.encode("", final=True)
    assert encoded == "".join(pieces).replace("\ufeff", "?").encode(codec)


@pytest.mark.parametrize("chunks", [
    [b"ab\xa4", b"\x40\xa3\xe2\n"],   # the bad code in the second chunk
    [b"ab\xa3", b"\xe2\n"],           # cut between the chunks
    [bytes([b]) for b in b"\xa4\x40a\n\xa4\x40\xa3\xe2\n"],
])
def test_an_incremental_error_points_into_the_bytes_it_holds(chunks):
    decoder = codecs.getincrementaldecoder("wenmap-big5")()
    with pytest.raises(UnicodeDecodeError) as error:
        for chunk in chunks:
            decoder.decode(chunk)
        decoder.decode(b"", final=True)
    e = error.value
    assert e.object[e.start:e.end] == b"\xa3\xe2"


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
@pytest.mark.parametrize("errors", ["replace", "ignore", "xmlcharrefreplace", "backslashreplace", "namereplace",
                                    "wenmap-test-mark"])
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


@pytest.mark.parametrize("codec", ["wenmap-ibmhost", "wenmap-nscp"])
def test_every_encoding_ends_in_the_initial_shift_state(codec):
    # Text that ends in a double-byte character, then a file written after it: its ASCII stays ASCII.
    incremental = codecs.getincrementalencoder(codec)()
    pieces = incremental.encode("中ab中") + incremental.encode("", final=True)
    for encoded in ("中ab中".encode(codec), pieces):
        assert (encoded + b"xy\n").decode(codec) == "中ab中xy\n"


# Handlers that answer what a codec must refuse, and the exception Python's own big5 raises.
BAD_ANSWERS = [
    ("bytes replacement", lambda e: (b"XY", e.end), TypeError, None),
    ("int replacement", lambda e: (123, e.end), TypeError, TypeError),
    ("str position", lambda e: ("x", "3"), TypeError, TypeError),
    ("float position", lambda e: ("x", float(e.end)), TypeError, TypeError),
    ("huge position", lambda e: ("x", 2**80), IndexError, IndexError),
    ("position past the end", lambda e: ("x", len(e.object) + 1), IndexError, IndexError),
    ("position before the start", lambda e: ("x", -len(e.object) - 1), IndexError, IndexError),
    ("a list", lambda e: ["x", e.end], TypeError, TypeError),
    ("three items", lambda e: ("x", e.end, 0), TypeError, TypeError),
    ("no tuple", lambda e: "x", TypeError, TypeError),
]
for _name, _handler, _, _ in BAD_ANSWERS:
    codecs.register_error("wenmap-test-" + _name.replace(" ", "-"), _handler)


@pytest.mark.parametrize("codec", ["wenmap-big5", "wenmap-ibmhost"])
@pytest.mark.parametrize("name,handler,decoding,encoding", BAD_ANSWERS, ids=[a[0] for a in BAD_ANSWERS])
def test_a_handlers_answer_is_checked_as_python_checks_it(codec, name, handler, decoding, encoding):
    errors = "wenmap-test-" + name.replace(" ", "-")
    for call, raised, python in ((lambda c: b"a\xff\xfeb".decode(c, errors), decoding, "big5"),
                                 (lambda c: "a\u00e9b".encode(c, errors), encoding, "big5")):
        expected = pytest.raises(raised) if raised else contextlib.nullcontext()
        with expected:
            call(python)
        with expected:
            result = call(codec)
        if raised is None:
            assert result == call(python)
    # A decoder goes on after the refusal as a new stream.
    assert b"\xa4\xa4".decode(codec if codec != "wenmap-ibmhost" else "wenmap-big5", errors) == "中"


@pytest.mark.parametrize("function,args,raised", [
    ("decode", (b"\xa4\xa4", None), None),
    ("decode", (bytearray(b"\xa4\xa4"), "strict"), None),
    ("decode", (memoryview(b"\xa4\xa4ab"),), None),
    ("decode", (), TypeError),
    ("decode", (b"a", "strict", 1), TypeError),
    ("decode", ("a",), TypeError),
    ("decode", (b"a", 1), TypeError),
    ("encode", ("中", None), None),
    ("encode", ("中", "strict", 1), TypeError),
    ("encode", ("中", 1), TypeError),
])
def test_the_codec_functions_take_their_arguments_as_pythons_do(function, args, raised):
    ours, python = (getattr(codecs.lookup(name), function) for name in ("wenmap-big5", "big5"))
    if raised:
        for f in (ours, python):
            with pytest.raises(raised):
                f(*args)
    else:
        assert ours(*args) == python(*args)


def test_each_call_is_a_stream_of_its_own():
    # A call that ends in SO, one that fails, and one that fails in a handler leave nothing behind.
    assert b"\x0e\x4c\x84".decode("wenmap-ibmhost") == "中"
    assert b"ab".decode("wenmap-ibmhost") == "ab"
    assert "中".encode("wenmap-ibmhost") == "中".encode("wenmap-ibmhost")
    with pytest.raises(UnicodeDecodeError):
        b"\xa4".decode("wenmap-big5")
    assert b"\x40".decode("wenmap-big5") == "@"
    with pytest.raises(UnicodeEncodeError):
        "中é".encode("wenmap-big5")
    assert "\ufeff".encode("wenmap-big5", "replace") == b"?"
    with pytest.raises(ZeroDivisionError):
        b"\xa4\xa4\xa3\xe2".decode("wenmap-big5", "wenmap-test-raising-once")
    assert b"\xa4\xa4\xa3\xe2".decode("wenmap-big5", "wenmap-test-raising-once") == "中<a3e2>"
    assert b"\xa3\xe2".decode("wenmap-big5", "wenmap-test-raising-once") == "<a3e2>"


class _RaisingOnce:
    """A handler that raises at its first call and marks the bad code after."""

    def __init__(self):
        self.raised = False

    def __call__(self, error):
        if not self.raised:
            self.raised = True
            raise ZeroDivisionError
        return _mark(error)


codecs.register_error("wenmap-test-raising-once", _RaisingOnce())


def _decoding_inside(error):
    """A handler that decodes and encodes with the codecs it serves, in their ready decoders."""
    inner = b"\xa4\xa4".decode("wenmap-big5", "wenmap-test-inside") + "中".encode("wenmap-big5").decode("wenmap-big5")
    return f"<{inner}>", error.end


codecs.register_error("wenmap-test-inside", _decoding_inside)


def test_a_handler_may_use_the_codec_it_serves():
    assert b"a\xa3\xe2b".decode("wenmap-big5", "wenmap-test-inside") == "a<中中>b"
    assert "a\u00e9b".encode("wenmap-big5", "wenmap-test-inside") == b"a<\xa4\xa4\xa4\xa4>b"


@pytest.mark.parametrize("codec", ["wenmap-big5", "wenmap-ibmhost", "wenmap-nscp"])
@pytest.mark.parametrize("errors", ["replace", "ignore", "backslashreplace"])
def test_long_texts_encode_as_pythons_loop_does(codec, errors, rng):
    # Over 64K code points: the converter's pieces, with characters the set lacks near their ends.
    held = held_characters(codec)
    text = list(rng.choice(held + "ab\n") for _ in range(200_000))
    for at, c in ((0, "é"), (65_535, "é"), (65_536, "\udc80"), (131_071, "\ud800"), (150_000, "é"), (199_999, "é")):
        text[at] = c
    text = "".join(text)
    handler = codecs.lookup_error(errors)
    expected = "".join(handler(UnicodeEncodeError(codec, c, 0, 1, "test"))[0] if c in "é\ud800\udc80" else c
                       for c in text)
    assert text.encode(codec, errors) == expected.encode(codec)


@pytest.mark.parametrize("codec", UNSHIFTED)
def test_long_texts_decode_to_the_executables_text(codec, rng, tmp_path):
    # ASCII for more than a piece, then wider characters, and code points beyond the first plane
    # from a handler: each widens the str built so far.
    held = held_characters(codec)
    text = "ab\n" * 200_000 + "".join(rng.choice(held + "ab\n") for _ in range(100_000))
    data = text.encode(codec) + b"\xff\xfe" + "中文\n".encode(codec) * 1000
    expected, _ = run_exe(CODE_OF_CODEC[codec], "U", data, tmp_path)
    assert data.decode(codec, "replace") == expected.decode()
    codecs.register_error("wenmap-test-astral", lambda e: ("\U0001F600", e.end))
    assert data.decode(codec, "wenmap-test-astral") == expected.decode().replace("\ufffd", "\U0001F600")


def test_the_hkscs_letters_with_a_mark_are_one_code_in_every_way_of_coding():
    # Ê̄ Ê̌ ê̄ ê̌ are the codes 8862 8864 88A3 88A5; Ê and ê alone 8866 and 88A7.
    text, data = "\u00ca\u0304\u00ca\u030c\u00ea\u0304\u00ea\u030c\u00ca\u00ea", b"\x88\x62\x88\x64\x88\xa3\x88\xa5\x88\x66\x88\xa7"
    assert text.encode("wenmap-big5hkscs") == data
    assert data.decode("wenmap-big5hkscs") == text
    # The incremental encoder holds a letter at the end of a piece until it sees what follows.
    encoder = codecs.getincrementalencoder("wenmap-big5hkscs")()
    assert [encoder.encode(piece) for piece in ("a\u00ca", "\u0304\u00ea", "")] == [b"a", b"\x88\x62", b""]
    assert encoder.encode("", final=True) == b"\x88\xa7"
    assert "".join(codecs.iterdecode([data[:3], data[3:]], "wenmap-big5hkscs")) == text
    with pytest.raises(UnicodeEncodeError) as error:
        "a\u0304".encode("wenmap-big5hkscs")
    assert (error.value.start, error.value.end) == (1, 2)
    # A piece that holds a character the set lacks goes a character at a time: the mark still
    # joins its letter, and a mark without one is replaced.
    assert "\u00ca\u0304\u0e01\u0304".encode("wenmap-big5hkscs", "replace") == b"\x88\x62??"
    assert "\u00ea\u030c\u0e01".encode("wenmap-big5hkscs", "ignore") == b"\x88\xa5"
