#!/usr/bin/env python3
"""Generates mappings/symbol_peers_tab.cpp: the character each code set's peer converter gives each
of the set's symbols, and the way back, by which a symbol goes to the same character in another set.

Usage: python3 tools/gen_symbol_peers.py [CHARMAP_DIR] > mappings/symbol_peers_tab.cpp
       (tools/check_symbol_peers.sh runs this; with --update it writes the file)

CHARMAP_DIR  glibc's charmaps in Debian's locales (default /usr/share/i18n/charmaps): BIG5.gz and
             EUC-TW.gz. IBM host codes are decoded and encoded by glibc's iconv (IBM937), IBM 5550
             codes by the JDK's x-IBM948 (tools/JdkDecode.java; java 17 or later on the PATH).

The peers, one per symbol numbering:
- BIG5 (symbols 0 ... 440 at A140 ... A3E0, 441 at A3E1, 442 ... 482 at F9D6 ... F9FE): glibc BIG5;
- the NSC family (symbols 0 ... 3134 at EUC A1A1 ... C2C1): glibc EUC-TW, its two-byte codes;
- IBM 5550 (symbols 0 ... 1913 at 8140 ... 8B61): the JDK's x-IBM948;
- IBM host (symbol 0 at 4040, 1 ... 1316 at 4141 ... 47FD): glibc IBM937, between SO and SI.
Left out, so that the positional symbol mapping keeps them: private-use code points (a reader can
use the symbol the common index gives instead) and the NSC radical forms 564 ... 776, which this
program writes as the Kangxi radicals (EUC-TW names three of them as ideographs).

BIG5 characters (A440 ... C67E and C940 ... F9D5) whose glibc BIG5 character EUC-TW holds only in
plane 3 or above (彝 C255, U+5F5D) are listed with that scalar: their place in the common order is
a CNS 11643 plane 1 or 2 character of another code point (1-7641, 彞 U+5F5E), which the NSC family
keeps, while UTF-8 takes the peer's character both ways.

Back from a character: the symbol whose code the peer gives that character. Where several symbols
of a set have it, the one the peer also writes (glibc's two-way charmap entry, iconv's IBM937
output); where the peer writes none of them, or x-IBM948 has two, the character has no entry.
"""

import gzip
import os
import subprocess
import sys

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS_DIR)

from gen_unicode_tab import array_text, glibc_version  # noqa: E402
from gen_tca_tel_tab import jdk_decode  # noqa: E402

BIG5_SYMBOLS = 483
NSC_SYMBOLS = 3135
IBM5550_SYMBOLS = 1914
IBM_HOST_SYMBOLS = 1317
RADICAL_KEYS = range(564, 777)


def big5_code(s):
    """A140 ... A3E1 by 157 cells a row, then the extension F9D6 ... F9FE."""
    if s >= 442:
        return f"F9{0xD6 + s - 442:02X}"
    cell = s % 157
    trail = 0x40 + cell + (0x22 if 0x40 + cell > 0x7E else 0)
    return f"{0xA1 + s // 157:02X}{trail:02X}"


def nsc_code(s):
    return f"{0xA1 + s // 94:02X}{0xA1 + s % 94:02X}"


def ibm5550_code(s):
    cell = s % 188
    return f"{0x81 + s // 188:02X}{0x40 + cell + (1 if 0x40 + cell > 0x7E else 0):02X}"


def ibm_host_code(h):
    if h == 0:
        return "4040"
    cell = (h - 1) % 188
    return f"{0x41 + (h - 1) // 188:02X}{0x41 + cell + (1 if 0x41 + cell > 0x7F else 0):02X}"


def charmap(path):
    """{code: scalar} of every entry of a glibc charmap and the set of its two-way codes."""
    decoded, two_way = {}, set()
    with gzip.open(path, "rt", encoding="ascii", errors="replace") as lines:
        inside = False
        for line in lines:
            if line.startswith("CHARMAP"):
                inside = True
                continue
            if line.startswith("END CHARMAP"):
                break
            one_way = line.startswith("%IRREVERSIBLE%")
            if not inside or (line.startswith("%") and not one_way):
                continue
            fields = line.removeprefix("%IRREVERSIBLE%").split()
            if len(fields) < 2 or not fields[0].startswith("<U") or "..." in fields[0]:
                continue
            code = fields[1].replace("/x", "").upper()
            decoded.setdefault(code, int(fields[0][2:-1], 16))
            if not one_way:
                two_way.add(code)
    return decoded, two_way


def iconv_lines(charset, to_charset, data, newline):
    """The characters iconv -c gives for each line of `data`, lines ending in `newline`."""
    out = subprocess.run(["iconv", "-c", "-f", charset, "-t", to_charset], input=data,
                         check=True, capture_output=True).stdout
    return out.split(newline)


def ibm937_decoded(codes):
    """{code: scalar} of the host codes that IBM937 reads as one character."""
    data = b"".join(b"\x0e" + bytes.fromhex(code) + b"\x0f\x25" for code in codes)
    lines = iconv_lines("IBM937", "UTF-32BE", data, b"\x00\x00\x00\x0a")
    decoded = {}
    for code, line in zip(codes, lines):
        if len(line) == 4:
            decoded[code] = int.from_bytes(line, "big")
    return decoded


def ibm937_written(scalars):
    """{scalar: host code} that IBM937 writes for each scalar, where it writes a double-byte code."""
    data = "".join(chr(s) + "\n" for s in scalars).encode("utf-8")
    lines = iconv_lines("UTF-8", "IBM937", data, b"\x25")
    written = {}
    for scalar, line in zip(scalars, lines):
        if len(line) == 4 and line[0] == 0x0E and line[3] == 0x0F:
            written[scalar] = line[1:3].hex().upper()
    return written


def iconv_version():
    result = subprocess.run(["iconv", "--version"], check=True, capture_output=True, text=True)
    return result.stdout.splitlines()[0].split()[-1]


def is_private_use(scalar):
    return 0xE000 <= scalar <= 0xF8FF or scalar >= 0xF0000


class PeerSet:
    """One symbol numbering: the scalar of each symbol and the symbol of each scalar."""

    def __init__(self, name, codes, decoded, written, left_out=(), characters=()):
        self.name = name
        self.characters = characters
        self.scalars = []
        for s, code in enumerate(codes):
            scalar = decoded.get(code, 0)
            self.scalars.append(0 if s in left_out or is_private_use(scalar) else scalar)
        holders = {}
        for s, scalar in enumerate(self.scalars):
            if scalar:
                holders.setdefault(scalar, []).append(s)
        self.symbol_of = {}
        for scalar, symbols in holders.items():
            chosen = symbols if len(symbols) == 1 else [s for s in symbols if written(scalar, codes[s])]
            if len(chosen) == 1:
                self.symbol_of[scalar] = chosen[0]


def big5_character_order(code):
    """The order of a BIG5 character code: frequently used from A440, less frequently used from C940."""
    lead, trail = int(code[:2], 16), int(code[2:], 16)
    cell = trail - 0x40 if trail <= 0x7E else trail - 0x62
    if lead <= 0xC6:
        return 157 * (lead - 0xA4) + cell
    return 157 * (lead - 0xC9) + cell + 5401


def big5_beyond_plane2(big5, euc):
    """[(order, scalar)] of the BIG5 characters whose glibc character EUC-TW has only in plane 3 or above."""
    euc_codes = {}
    for code, scalar in euc.items():
        euc_codes.setdefault(scalar, []).append(code)
    found = []
    for code, scalar in sorted(big5.items()):
        if len(code) != 4 or not ("A440" <= code <= "C67E" or "C940" <= code <= "F9D5") or is_private_use(scalar):
            continue
        planes = [c[2:4] if len(c) == 8 else "A1" for c in euc_codes.get(scalar, [])]
        if planes and all(plane >= "A3" for plane in planes):
            found.append((big5_character_order(code), scalar))
    return found


def read_sources(charmap_dir):
    big5, big5_two_way = charmap(os.path.join(charmap_dir, "BIG5.gz"))
    euc, euc_two_way = charmap(os.path.join(charmap_dir, "EUC-TW.gz"))
    big5_codes = [big5_code(s) for s in range(BIG5_SYMBOLS)]
    nsc_codes = [nsc_code(s) for s in range(NSC_SYMBOLS)]
    ibm5550_codes = [ibm5550_code(s) for s in range(IBM5550_SYMBOLS)]
    host_codes = [ibm_host_code(h) for h in range(IBM_HOST_SYMBOLS)]
    jdk, points = jdk_decode("x-IBM948", ibm5550_codes)
    ibm5550 = {code: int(p[0][2:], 16) for code, p in zip(ibm5550_codes, points) if len(p) == 1}
    host = ibm937_decoded(host_codes)
    host_written = ibm937_written(sorted(set(host.values())))
    sets = [
        PeerSet("Big5", big5_codes, big5, lambda scalar, code: code in big5_two_way,
                characters=big5_beyond_plane2(big5, euc)),
        PeerSet("Nsc", nsc_codes, euc, lambda scalar, code: code in euc_two_way, RADICAL_KEYS),
        PeerSet("Ibm5550", ibm5550_codes, ibm5550, lambda scalar, code: False),
        PeerSet("IbmHost", host_codes, host, lambda scalar, code: host_written.get(scalar) == code),
    ]
    versions = f"glibc {glibc_version()} charmaps BIG5, EUC-TW; iconv {iconv_version()} IBM937; {jdk} x-IBM948"
    return sets, versions


def generate(sets, versions):
    out = [
        "// Generated by tools/gen_symbol_peers.py; do not edit. Regenerate with: bash tools/check_symbol_peers.sh --update",
        "// (python3 tools/gen_symbol_peers.py /usr/share/i18n/charmaps).",
        f"// Sources: {versions}.",
        "#include \"mappings/symbol_peers.h\"",
        "",
        "namespace wenmap {",
        "",
        "namespace {",
    ]
    for peer in sets:
        pairs = sorted(peer.symbol_of.items())
        out += [
            "",
            f"// {peer.name} symbol -> the scalar value its peer gives it; 0: none.",
            array_text(f"constexpr std::array<std::uint32_t, {len(peer.scalars)}> k{peer.name}ScalarOfSymbol", peer.scalars),
            "",
            f"// Scalar value -> the {peer.name} symbol the peer has for it, by scalar.",
            f"constexpr std::array<PeerSymbol, {len(pairs)}> k{peer.name}SymbolOfScalar = {{{{",
        ]
        for first in range(0, len(pairs), 6):
            out.append("    " + " ".join(f"{{0x{u:04X}, {s}}}," for u, s in pairs[first:first + 6]))
        out.append("}};")
        if peer.characters:
            out += ["", f"// {peer.name} characters (order, scalar) whose peer character is not the one of their place.",
                    f"constexpr std::array<PeerCharacter, {len(peer.characters)}> k{peer.name}Characters = {{{{",
                    *(f"    {{{order}, 0x{scalar:04X}}}," for order, scalar in peer.characters), "}};"]
    out += ["", "}  // namespace", ""]
    for peer in sets:
        fields = [f"k{peer.name}ScalarOfSymbol", f"k{peer.name}SymbolOfScalar"] + ([f"k{peer.name}Characters"] if peer.characters else [])
        out.append(f"const SymbolPeers k{peer.name}Peers = {{{', '.join(fields)}}};")
    out += ["", "}  // namespace wenmap", ""]
    return "\n".join(out)


def main():
    charmap_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/i18n/charmaps"
    sets, versions = read_sources(charmap_dir)
    sys.stdout.write(generate(sets, versions))


if __name__ == "__main__":
    main()
