"""Properties of the codecs over any text and any split: decoding what a codec encoded gives the
text back for every character its code set holds, and incremental decoding of any split of any
bytes gives what decoding them at once gives."""

import codecs

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from conftest import CODECS, held_characters

# Line ends and blanks among the characters, since the shifted codes close their runs at line ends.
CONTROLS = "\n\n \t\r"


def held_texts(codec):
    return st.text(alphabet=st.sampled_from(held_characters(codec) + CONTROLS), max_size=200)


def split(data, cuts):
    """`data` cut at the (sorted, deduplicated) places `cuts`."""
    places = sorted({c % (len(data) + 1) for c in cuts})
    return [data[a:b] for a, b in zip([0] + places, places + [len(data)])]


@pytest.mark.parametrize("codec", CODECS)
@settings(max_examples=300, deadline=None)
@given(data=st.data())
def test_decoding_what_was_encoded_gives_the_text(codec, data):
    text = data.draw(held_texts(codec))
    assert text.encode(codec).decode(codec) == text


@pytest.mark.parametrize("codec", CODECS)
def test_every_character_held_comes_back(codec):
    text = "\n".join(held_characters(codec))
    assert text.encode(codec).decode(codec) == text


@pytest.mark.parametrize("codec", CODECS)
@pytest.mark.parametrize("errors", ["replace", "ignore"])
@settings(max_examples=200, deadline=None)
@given(data=st.binary(max_size=300), cuts=st.lists(st.integers(min_value=0), max_size=30))
def test_incremental_decoding_of_any_split_is_decoding_at_once(codec, errors, data, cuts):
    decoder = codecs.getincrementaldecoder(codec)(errors)
    pieces = [decoder.decode(piece) for piece in split(data, cuts)]
    assert "".join(pieces) + decoder.decode(b"", final=True) == data.decode(codec, errors)


@pytest.mark.parametrize("codec", CODECS)
@settings(max_examples=200, deadline=None)
@given(data=st.data(), cuts=st.lists(st.integers(min_value=0), max_size=30))
def test_incremental_strict_decoding_of_any_split_of_encoded_text(codec, data, cuts):
    encoded = data.draw(held_texts(codec)).encode(codec)
    decoder = codecs.getincrementaldecoder(codec)()
    pieces = [decoder.decode(piece) for piece in split(encoded, cuts)]
    assert "".join(pieces) + decoder.decode(b"", final=True) == encoded.decode(codec)


@pytest.mark.parametrize("codec", CODECS)
@settings(max_examples=200, deadline=None)
@given(data=st.data(), cuts=st.lists(st.integers(min_value=0), max_size=30))
def test_incremental_encoding_of_any_split_is_encoding_at_once(codec, data, cuts):
    text = data.draw(st.text(alphabet=st.sampled_from(held_characters(codec) + CONTROLS + "é\U0001F600"),
                             max_size=200))
    encoder = codecs.getincrementalencoder(codec)("replace")
    pieces = [encoder.encode(piece) for piece in split(text, cuts)]
    assert b"".join(pieces) + encoder.encode("", final=True) == text.encode(codec, "replace")
