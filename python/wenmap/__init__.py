"""Wenmap: text in the double-byte codes of Traditional Chinese, converted exactly.

    wenmap.convert(data, from_, to) -> bytes      one whole text
    wenmap.Converter(from_, to)                   a stream, cut anywhere: .convert(chunk, final=False),
                                                  .invalid, .unmapped and .private_use (Tally), .reset()
    wenmap.code_sets()                            the code sets with their letters, names, substitutes
    wenmap.detect(data) -> (name, confidence)     the code set a text is in ("ASCII", "UTF-8" or a
                                                  set's name), (None, 0.0) when unknown

A code set is named by its letter or name, in any case: BIG5 (B), IBM5550 (I), NSC (N), EUC-TW (E),
TCA (T), TELEGRAPH (L), IBMHOST (H), NSCP (P), UTF-8 (U). Importing the package registers the codecs
wenmap-big5, wenmap-ibm5550, wenmap-nsc, wenmap-euc, wenmap-tca, wenmap-telegraph, wenmap-ibmhost
and wenmap-nscp, each also as wenmap- and any other name of its set (wenmap-euc-tw, wenmap-tel),
for bytes.decode, str.encode, open() and the codecs module.
"""

from wenmap._wenmap import CodeSet, Converter, Tally, UnknownCodeSet, __version__, code_sets, convert, detect
from wenmap._codecs import CODECS, register as _register

__all__ = ["CODECS", "CodeSet", "Converter", "Tally", "UnknownCodeSet", "code_sets", "convert", "detect"]

_register()
