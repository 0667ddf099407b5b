"""The Python codecs of the code sets, over the extension's decoders and encoders."""

import codecs

from wenmap import _wenmap


def _key(name):
    """A codec name as Python's codec lookup hands it to search functions: in lower case, with
    hyphens and spaces as underscores."""
    return name.lower().replace("-", "_").replace(" ", "_")


# Codec name: the code set it reads and writes, for each set that has a codec.
CODECS = {s.codec: s.name for s in _wenmap.code_sets() if s.codec}
# Every name a codec answers to, as its lookup key: "wenmap-" and any name of its set.
_NAMES = {_key("wenmap-" + name): s.codec
          for s in _wenmap.code_sets() if s.codec
          for name in (s.codec[len("wenmap-"):], s.name, s.alias, *s.more_names) if name}


def _codec_info(name, code):
    """The CodecInfo of codec `name` for code set `code`."""
    encode, decode = _wenmap.codec_functions(name, code)

    class IncrementalEncoder(codecs.IncrementalEncoder):
        def __init__(self, errors="strict"):
            super().__init__(errors)
            self._encoder = _wenmap.Encoder(name, code, errors)

        def encode(self, input, final=False):
            return self._encoder.encode(input, final)

        def reset(self):
            self._encoder.reset()

    class IncrementalDecoder(codecs.IncrementalDecoder):
        def __init__(self, errors="strict"):
            super().__init__(errors)
            self._decoder = _wenmap.Decoder(name, code, errors)

        def decode(self, input, final=False):
            return self._decoder.decode(input, final)

        def reset(self):
            self._decoder.reset()

        def getstate(self):
            return self._decoder.getstate()

        def setstate(self, state):
            self._decoder.setstate(state)

    class StreamWriter(codecs.StreamWriter):
        def __init__(self, stream, errors="strict"):
            super().__init__(stream, errors)
            self._encoder = IncrementalEncoder(errors)

        def encode(self, input, errors="strict"):
            return self._encoder.encode(input), len(input)

        def reset(self):
            """Writes what the stream needs to end (the closing shift) and starts a new one."""
            self.stream.write(self._encoder.encode("", final=True))
            self._encoder.reset()

    class StreamReader(codecs.StreamReader):
        def __init__(self, stream, errors="strict"):
            super().__init__(stream, errors)
            self._decoder = IncrementalDecoder(errors)
            self._ended = False

        def read(self, size=-1, chars=-1, firstline=False):
            # The decoder holds a code cut at the end of a read, and for some code sets the rest
            # of a line; the end of the stream converts what it holds.
            if self.linebuffer:
                self.charbuffer = "".join(self.linebuffer)
                self.linebuffer = None
            if chars < 0:
                chars = size
            while not self._ended and (chars < 0 or len(self.charbuffer) < chars):
                data = self.stream.read() if size < 0 else self.stream.read(size)
                self._ended = not data
                self.charbuffer += self._decoder.decode(data, final=self._ended)
            if chars < 0:
                result, self.charbuffer = self.charbuffer, ""
            else:
                result, self.charbuffer = self.charbuffer[:chars], self.charbuffer[chars:]
            return result

        def reset(self):
            super().reset()
            self._decoder.reset()
            self._ended = False

    return codecs.CodecInfo(name=name, encode=encode, decode=decode,
                            incrementalencoder=IncrementalEncoder, incrementaldecoder=IncrementalDecoder,
                            streamwriter=StreamWriter, streamreader=StreamReader)


_INFOS = {name: _codec_info(name, code) for name, code in CODECS.items()}


def _search(name):
    codec = _NAMES.get(_key(name))
    return _INFOS[codec] if codec else None


def register():
    """Makes the codecs known to Python's codec registry."""
    codecs.register(_search)
