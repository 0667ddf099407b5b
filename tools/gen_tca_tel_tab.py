#!/usr/bin/env python3
"""Generates mappings/tca_tel_tab.cpp, the tables between TCA orders and telegraph numbers.

Usage: python3 tools/gen_tca_tel_tab.py [UNIHAN_DIR [EUC_TW_CHARMAP]] > mappings/tca_tel_tab.cpp
       python3 tools/gen_tca_tel_tab.py --stats [UNIHAN_DIR [EUC_TW_CHARMAP]]   (figures on standard output)

UNIHAN_DIR (default /usr/share/unicode, Debian's unicode-data) holds Unihan_OtherMappings.txt,
Unihan_IRGSources.txt and Unihan_Variants.txt, plain or compressed with bzip2. EUC_TW_CHARMAP
(default /usr/share/i18n/charmaps/EUC-TW.gz, Debian's locales) is glibc's charmap. A JDK 17 or
later must be on the PATH: tools/JdkDecode.java reads its x-IBM948 charset.

Sources, in this order of precedence:
1. KNOWN_* below: entries whose values are known outright for this program (its first entries, the
   named characters, the telegraph symbol area and the edge cases). They override the other data.
2. Unihan: kTaiwanTelegraph per character, placed by the character's kIRG_TSource (CNS 11643 plane 1
   from 0x4421 gives TCA orders 0 ... 5400, plane 2 from 0x2121 gives 5401 ... 13050).
   - Only main-region numbers 0 ... 7902 are used. Taiwan numbers above 7902 belong to a numbering
     that does not match the second region 20000 ... 28489 of this program, so they are dropped.
   - A character with two Taiwan numbers takes the first for TCA -> telegraph; both numbers lead
     back to it.
   - A TCA character without any Taiwan number takes the main-region Taiwan number of a variant
     form that is not a TCA character (kZVariant first, then kSemanticVariant, each in the order
     listed), when no TCA character and no known entry holds that number already; the number leads
     back to it. Unihan files the numbers of many common characters under such forms (for 說 under
     説, 6141; for 為 under 爲, 3634). Marked "variant" in the output.
   - kMainlandTelegraph is not used: where this program's entries are known for characters that
     only have a mainland number (TCA orders 5413, 5414) they lie in the second region, not at the
     mainland number, and mainland numbers often name another character than the Taiwan number.
   - Telegraph -> TCA: when several TCA orders claim one number, the smallest order wins.
3. The symbol part of TcaToTelegraphTable (common symbol indices), beneath the known entries:
   - the known TelegraphToTcaTable entries that carry a common symbol give that symbol their number;
   - a symbol that is itself a unified ideograph (kIRG_TSource in plane 1 rows 0x21 ... 0x42) takes
     its Taiwan number (marked "ideograph");
   - the 213 radical forms at common symbols 564 ... 776 (plane 1 from 0x2721, in radical order)
     take the Taiwan number of the ideograph each stands for (marked "radical"). The JDK's x-IBM948
     lists the same radicals as ideographs, in the same order, at IBM 5550 symbols 1128 ... 1340;
     the radical forms that glibc's EUC-TW names (0xA7A8, 0xA7AF, 0xA7B4) must agree with it,
     which fixes the alignment.
4. Everything else has no telegraph number: TcaToTelegraphTable holds the substitute, code number 7944
   (0x9F08), as for any unencodable character; TelegraphToTcaTable holds 0x8000. Two entries hold 7944 as
   their own telegraph form; TcaToTelegraphGenuine7944 lists them.
"""

import bz2
import collections
import gzip
import os
import re
import subprocess
import sys

TCA2TEL_SIZE = 13995
TEL2TCA_SIZE = 16528
SYMBOL_PART = 944          # TcaToTelegraphTable: common symbol indices 0 ... 943, then TCA order t at 944 + t
LAST_TCA_ORDER = 13050
LAST_MAIN = 7902           # main region 0 ... 7902 at entry n
SYMBOL_AREA = 7903         # telegraph symbol s (code number 7903 + s) at entry 7903 + s
SYMBOLS = 135
SECOND_BASE = 20000        # second region 20000 ... 28489 at entry number - 11962
SECOND_OFFSET = 11962

NO_TCA = 0x8000            # TelegraphToTcaTable: no TCA character
SYMBOL_BIT = 0x8000        # TcaToTelegraphTable: symbol-area code number in the low 15 bits
SECOND_BIT = 0x4000        # TcaToTelegraphTable: second-region number x in the low 14 bits
SUBSTITUTE_SYMBOL = 41     # telegraph symbol 41, code number 7944: the telegraph substitute

SYMBOL_ROWS = range(0x21, 0x43)   # plane 1 rows of the common symbol indices 0 ... 3195
FIRST_RADICAL = 564        # common symbol of the first radical form, plane 1 0x2721
RADICALS = 213
FIRST_RADICAL_IBM5550 = 1128   # IBM 5550 symbol of the first radical ideograph in x-IBM948
VARIANT_FIELDS = ("kZVariant", "kSemanticVariant")
TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))


def second(number):
    """TcaToTelegraphTable entry of a second-region number 20000 + x."""
    return SECOND_BIT | (number - SECOND_BASE)


def code_number(s):
    """TcaToTelegraphTable entry of telegraph symbol s."""
    return SYMBOL_BIT | (SYMBOL_AREA + s)


MISSING = code_number(SUBSTITUTE_SYMBOL)   # TcaToTelegraphTable: no telegraph number


# ---------------------------------------------------------------------------------------------
# Known entries. These values are not derived from Unihan; they are this program's own and are
# taken as they stand. The generated file marks every row that holds one of them.
# ---------------------------------------------------------------------------------------------

# Telegraph symbol area: runs (first symbol, last symbol, common index of the first).
KNOWN_SYMBOL_AREA = [
    (0, 36, 414), (37, 39, 453), (40, 40, 451), (41, 41, 0), (42, 42, 9), (43, 43, 72),
    (44, 44, 75), (45, 45, 160), (46, 46, 165), (47, 47, 76), (48, 48, 74), (49, 50, 29),
    (51, 52, 108), (53, 53, 13), (54, 54, 0), (55, 55, 4), (56, 56, 156), (57, 66, 282),
    (67, 67, 7), (68, 68, 6), (69, 69, 115), (70, 70, 117), (71, 71, 116), (72, 72, 8),
    (73, 73, 166), (74, 99, 314), (100, 100, 37), (101, 101, 157), (102, 102, 38), (103, 103, 0),
    (104, 104, 99), (105, 105, 73), (106, 131, 340), (132, 132, 33), (133, 133, 23), (134, 134, 34),
]

# Common index 0 is reached by symbols 41, 54 and 103; it answers with symbol 41 (code number 7944).
KNOWN_SYMBOL_OF_COMMON_0 = 41

# TcaToTelegraphTable, symbol part: common index -> entry; None: known to have no telegraph number.
# Common symbols 182 ... 190 take theirs from the known TelegraphToTcaTable entries below.
KNOWN_TCA2TEL_SYMBOLS = {
    0: code_number(41), 1: None, 2: None, 3: None, 4: code_number(55), 5: None, 6: code_number(68),
    7: code_number(67), 8: code_number(72), 9: code_number(42),
    943: second(27504),
}

# TcaToTelegraphTable, character part: TCA order -> entry; None: known to have no telegraph number.
KNOWN_TCA2TEL_CHARS = {
    0: 1, 1: 44, 2: 2, 3: 3, 4: 35, 5: 46, 6: 55, 7: 59, 8: 86, 9: 334,
    66: 22, 2020: 948, 42: 1129, 2787: 5478,    # 中 國 大 華 (一 and 人 above)
    33: 335,                                     # also the image of the BIG5 duplicate 5411
    1836: 5073,                                  # the image of BIG5 order 1412
    5513: None, 9392: None,
    13049: code_number(41),
    13050: None,
}

# TelegraphToTcaTable: telegraph number (either region) -> entry.
KNOWN_TEL2TCA = {
    0: NO_TCA, 1: 0, 2: 2, 3: 3, 4: 22, 5: 20, 6: 23, 7: 21, 8: 65, 9: 64,
    22: 66, 86: 8, 948: 2020, 1129: 42, 5478: 2787,
    7902: NO_TCA,
    333: NO_TCA | 186, 353: NO_TCA | 187, 3926: NO_TCA | 189, 4760: NO_TCA | 190,
    20000: NO_TCA, 20001: 5406, 20002: 5407, 20003: 5412, 20004: 5413, 20005: 5414,
    20006: 160, 20007: NO_TCA, 20008: 5415, 20009: 5792,
    20308: NO_TCA | 182, 20310: NO_TCA | 183, 20311: NO_TCA | 184, 20312: NO_TCA | 185,
    20652: NO_TCA | 188,
    28489: 12997,
}

# ---------------------------------------------------------------------------------------------


def open_unihan(directory, name):
    path = os.path.join(directory, name)
    if os.path.exists(path):
        return open(path, encoding="utf-8")
    return bz2.open(path + ".bz2", "rt", encoding="utf-8")


def read_fields(directory, name, wanted):
    """Unicode version stated in the file's header, and {field: {code point: value}} for `wanted`."""
    fields = {field: {} for field in wanted}
    version = None
    with open_unihan(directory, name) as lines:
        for line in lines:
            if line.startswith("# Unicode version:"):
                version = line.split(":", 1)[1].strip()
            if line.startswith("#") or not line.strip():
                continue
            code_point, field, value = line.rstrip("\n").split("\t")
            if field in fields:
                fields[field][code_point] = value
    if version is None:
        sys.exit(f"{name} states no Unicode version")
    return version, fields


def tca_order(source):
    """TCA order of a kIRG_TSource value such as T1-4421, or None outside planes 1 and 2."""
    plane, _, code = source.partition("-")
    if plane not in ("T1", "T2"):
        return None
    row, cell = int(code[:2], 16), int(code[2:], 16)
    if plane == "T1":
        order = 94 * (row - 0x44) + (cell - 0x21)
        return order if 0 <= order <= 5400 else None
    order = 5401 + 94 * (row - 0x21) + (cell - 0x21)
    return order if order <= LAST_TCA_ORDER else None


def common_symbol(row, cell):
    """Common symbol index of plane 1 row and cell (0x21 ... 0x7E each), or None outside the symbols."""
    return 94 * (row - 0x21) + (cell - 0x21) if row in SYMBOL_ROWS else None


def symbol_of_source(source):
    """Common symbol index of a kIRG_TSource value in the plane 1 symbol rows, or None."""
    plane, _, code = source.partition("-")
    return common_symbol(int(code[:2], 16), int(code[2:], 16)) if plane == "T1" else None


def numbers_of(value):
    return [int(n) for n in value.split()]


def main_region(numbers):
    return [n for n in numbers if n <= LAST_MAIN]


class Unihan:
    """The Unihan fields the tables are built from."""

    def __init__(self, directory):
        versions = set()
        version, other = read_fields(directory, "Unihan_OtherMappings.txt",
                                     ["kTaiwanTelegraph", "kMainlandTelegraph"])
        versions.add(version)
        version, irg = read_fields(directory, "Unihan_IRGSources.txt", ["kIRG_TSource"])
        versions.add(version)
        version, variants = read_fields(directory, "Unihan_Variants.txt", list(VARIANT_FIELDS))
        versions.add(version)
        if len(versions) != 1:
            sys.exit(f"the Unihan files state different Unicode versions: {sorted(versions)}")
        self.version = versions.pop()
        self.taiwan = {cp: numbers_of(v) for cp, v in other["kTaiwanTelegraph"].items()}
        self.mainland = {cp: numbers_of(v) for cp, v in other["kMainlandTelegraph"].items()}
        self.variants = {field: {cp: [v.split("<")[0] for v in value.split()]
                                 for cp, value in variants[field].items()} for field in VARIANT_FIELDS}
        self.tca = {}        # code point -> TCA order
        self.symbols = {}    # code point -> common symbol index
        for code_point, source in irg["kIRG_TSource"].items():
            order = tca_order(source)
            if order is not None:
                if order in self.tca.values():
                    sys.exit(f"two characters at TCA order {order}")
                self.tca[code_point] = order
            symbol = symbol_of_source(source)
            if symbol is not None:
                self.symbols[code_point] = symbol

    def main_taiwan(self, code_point):
        """Main-region Taiwan numbers of a character, as listed."""
        return main_region(self.taiwan.get(code_point, []))


def numbers_by_order(unihan, field):
    """{TCA order: [main-region numbers in `field` (a {code point: numbers} map), as listed]}."""
    numbers = {}
    for code_point, order in unihan.tca.items():
        main = main_region(field.get(code_point, []))
        if main:
            numbers[order] = main
    return numbers


def variant_numbers(unihan, numbers):
    """{TCA order: (number, variant, field)} for the TCA characters that take a variant form's number, and
    how many candidate numbers were refused because a TCA character or known entry holds them."""
    held = {n for listed in numbers.values() for n in listed} | set(KNOWN_TEL2TCA)
    taken, refused = {}, 0
    for code_point, order in sorted(unihan.tca.items(), key=lambda item: item[1]):
        if code_point in unihan.taiwan or order in KNOWN_TCA2TEL_CHARS:
            continue
        candidates = [(v, field) for field in VARIANT_FIELDS for v in unihan.variants[field].get(code_point, [])
                      if v not in unihan.tca and unihan.main_taiwan(v)]
        for variant, field in candidates:
            number = unihan.main_taiwan(variant)[0]
            if number in held:
                refused += 1
                continue
            taken[order] = (number, variant, field)
            held.add(number)
            break
    return taken, refused


def ibm5550_code(symbol):
    """IBM 5550 code of a symbol index, in hex: rows from 0x81, second byte 0x40 + cell without 0x7F."""
    second = 0x40 + symbol % 188
    return f"{0x81 + symbol // 188:02X}{second + (second > 0x7E):02X}"


def jdk_decode(charset, codes):
    """The JDK's version line and, per code (hex), the list of code points it decodes to."""
    result = subprocess.run(["java", os.path.join(TOOLS_DIR, "JdkDecode.java"), charset, *codes],
                            check=True, capture_output=True, text=True)
    version, *lines = result.stdout.splitlines()
    decoded = {}
    for line in lines:
        code, *points = line.split()
        decoded[code] = [] if points == ["-"] else [f"U+{p[2:]}" for p in points]
    return version, [decoded[code] for code in codes]


def glibc_symbols(charmap):
    """{common symbol index: code point} of the plane 1 symbol codes that glibc's EUC-TW maps."""
    line_form = re.compile(r"^<U([0-9A-F]{4,6})>\s+/x([a-f0-9]{2})/x([a-f0-9]{2})\s")
    named = {}
    with gzip.open(charmap, "rt", encoding="ascii", errors="replace") as lines:
        for line in lines:
            match = line_form.match(line)
            if not match:
                continue
            row, cell = int(match[2], 16) - 0x80, int(match[3], 16) - 0x80
            symbol = common_symbol(row, cell) if 0x21 <= cell <= 0x7E else None
            if symbol is not None:
                named[symbol] = f"U+{match[1]}"
    return named


def radical_ideographs(charmap):
    """The JDK's version and the ideograph of each radical form 564 ... 776, from x-IBM948, checked
    against the radical forms that glibc's EUC-TW names."""
    codes = [ibm5550_code(FIRST_RADICAL_IBM5550 + i) for i in range(RADICALS)]
    version, decoded = jdk_decode("x-IBM948", codes)
    if any(len(points) != 1 for points in decoded):
        sys.exit("x-IBM948 does not decode every radical ideograph to one character")
    radicals = [points[0] for points in decoded]
    anchors = {k: cp for k, cp in glibc_symbols(charmap).items()
               if FIRST_RADICAL <= k < FIRST_RADICAL + RADICALS}
    if not anchors:
        sys.exit("EUC-TW names no radical form")
    for symbol, code_point in anchors.items():
        if radicals[symbol - FIRST_RADICAL] != code_point:
            sys.exit(f"x-IBM948 and EUC-TW disagree at common symbol {symbol}")
    return version, radicals


def symbol_numbers(unihan, radicals, variants):
    """{common symbol index: (TcaToTelegraphTable entry, mark)} for the symbol part beneath the known symbol
    entries, and the indices where a later source replaced a different entry. A radical form takes
    the number its ideograph has in the character part, a variant form's number included."""
    entries, replaced = {}, []
    variant_number = {cp: variants[order][0] for cp, order in unihan.tca.items() if order in variants}

    def number_of(code_point):
        main = unihan.main_taiwan(code_point)
        return main[0] if main else variant_number.get(code_point)

    def put(symbol, entry, mark):
        if symbol in entries and entries[symbol][0] != entry:
            replaced.append(symbol)
        entries[symbol] = (entry, mark)

    for i, code_point in enumerate(radicals):
        if number_of(code_point) is not None:
            put(FIRST_RADICAL + i, number_of(code_point), "radical")
    for code_point, symbol in sorted(unihan.symbols.items(), key=lambda item: item[1]):
        if unihan.main_taiwan(code_point):
            put(symbol, unihan.main_taiwan(code_point)[0], "ideograph")
    for number, entry in sorted(KNOWN_TEL2TCA.items()):
        if entry & NO_TCA and entry != NO_TCA:
            put(entry & 0x7FFF, number if number <= LAST_MAIN else second(number), "known")
    return entries, replaced


def symbol_area():
    """Common index of each telegraph symbol 0 ... 134."""
    common = []
    for first, last, target in KNOWN_SYMBOL_AREA:
        if first != len(common):
            sys.exit("symbol area runs are not contiguous")
        common.extend(range(target, target + last - first + 1))
    if len(common) != SYMBOLS:
        sys.exit("symbol area does not cover 135 symbols")
    return common


class Sources:
    """Everything the tables are built from, read once."""

    def __init__(self, unihan_dir, charmap):
        self.unihan = Unihan(unihan_dir)
        self.jdk_version, radicals = radical_ideographs(charmap)
        self.taiwan = numbers_by_order(self.unihan, self.unihan.taiwan)
        self.variants, self.variants_refused = variant_numbers(self.unihan, self.taiwan)
        self.symbols, self.symbols_replaced = symbol_numbers(self.unihan, radicals, self.variants)


class Tables:
    """The two tables, the marks of their entries by source, and the TcaToTelegraphTable entries that hold
    code number 7944 as a telegraph form of their own."""

    def __init__(self, sources):
        self.tca2tel = [MISSING] * TCA2TEL_SIZE
        self.tel2tca = [NO_TCA] * TEL2TCA_SIZE
        self.tca2tel_marks, self.tel2tca_marks = {}, {}
        numbered = set()   # TcaToTelegraphTable entries that hold a telegraph number or symbol

        def put_tca2tel(index, entry, mark=None):
            if entry is None:
                self.tca2tel[index] = MISSING
                numbered.discard(index)
            else:
                self.tca2tel[index] = entry
                numbered.add(index)
            if mark:
                self.tca2tel_marks[index] = mark

        def put_tel2tca(number, entry, mark=None):
            index = index_of_number(number)
            self.tel2tca[index] = entry
            if mark:
                self.tel2tca_marks[index] = mark

        for order, main in sources.taiwan.items():
            put_tca2tel(SYMBOL_PART + order, main[0])
        for order in sorted(sources.taiwan, reverse=True):  # the smallest order is written last and wins
            for n in sources.taiwan[order]:
                put_tel2tca(n, order)
        for order, (number, _, _) in sources.variants.items():
            put_tca2tel(SYMBOL_PART + order, number, "variant")
            put_tel2tca(number, order, "variant")
        for symbol, (entry, mark) in sources.symbols.items():
            put_tca2tel(symbol, entry, mark)

        # Telegraph symbol area and its inverse in the symbol part.
        for s, common in enumerate(symbol_area()):
            put_tel2tca(SYMBOL_AREA + s, NO_TCA | common, "known")
            if common != 0 or s == KNOWN_SYMBOL_OF_COMMON_0:
                put_tca2tel(common, code_number(s), "known")

        for key, entry in KNOWN_TCA2TEL_SYMBOLS.items():
            if self.tca2tel_marks.get(key) == "known" and self.tca2tel[key] != entry:
                sys.exit(f"known symbol entry {key} contradicts the symbol area")
            put_tca2tel(key, entry, "known")
        for order, entry in KNOWN_TCA2TEL_CHARS.items():
            put_tca2tel(SYMBOL_PART + order, entry, "known")
        for number, entry in KNOWN_TEL2TCA.items():
            put_tel2tca(number, entry, "known")
        self.genuine_7944 = sorted(i for i in numbered if self.tca2tel[i] == MISSING)


def index_of_number(number):
    """TelegraphToTcaTable index of a telegraph number or of a symbol's code number."""
    return number if number <= LAST_MAIN + SYMBOLS else number - SECOND_OFFSET


def entry_text(value):
    return f"0x{value:04X}" if value & (SYMBOL_BIT | SECOND_BIT) else str(value)


def ranges_text(indices):
    runs, start = [], None
    for i in sorted(indices):
        if start is not None and i == end + 1:
            end = i
            continue
        if start is not None:
            runs.append((start, end))
        start = end = i
    if start is not None:
        runs.append((start, end))
    return " ".join(str(a) if a == b else f"{a}-{b}" for a, b in runs)


MARK_ORDER = ("known", "variant", "ideograph", "radical")


def marks_text(marks, row):
    parts = []
    for mark in MARK_ORDER:
        marked = [i for i in row if marks.get(i) == mark]
        if marked:
            parts.append(f"{mark}: {ranges_text(marked)}")
    return f"  // {'; '.join(parts)}" if parts else ""


def table_text(name, values, marks, per_row=10):
    lines = [f"const std::array<std::uint16_t, {len(values)}> {name} = {{{{"]
    for first in range(0, len(values), per_row):
        row = range(first, min(first + per_row, len(values)))
        text = f"    /* {first:5} */ " + ", ".join(entry_text(values[i]) for i in row) + ","
        lines.append(text + marks_text(marks, row))
    lines.append("}};")
    return "\n".join(lines)


DEFAULT_UNIHAN = "/usr/share/unicode"
DEFAULT_CHARMAP = "/usr/share/i18n/charmaps/EUC-TW.gz"


def generate(sources):
    tables = Tables(sources)
    genuine = ", ".join(str(i) for i in tables.genuine_7944)
    return "\n".join([
        "// Generated by tools/gen_tca_tel_tab.py; do not edit. Regenerate with:"
        f" python3 tools/gen_tca_tel_tab.py {DEFAULT_UNIHAN} {DEFAULT_CHARMAP} > mappings/tca_tel_tab.cpp",
        f"// Sources: Unihan {sources.unihan.version} (kTaiwanTelegraph, kIRG_TSource, kZVariant,"
        " kSemanticVariant);",
        f"// {sources.jdk_version} x-IBM948 (the ideographs of the radical forms); glibc's EUC-TW charmap (their alignment).",
        "// Row marks: \"known\" entries are taken as they stand; \"variant\" numbers are those of a variant",
        "// form; \"ideograph\" and \"radical\" symbols take the number of the ideograph they are or stand for.",
        "#include \"mappings/tca_tel.h\"",
        "",
        "namespace wenmap {",
        "",
        "// Entries 0 ... 943: common symbol index; entry 944 + t: TCA order t.",
        "// 0x8000 | code number: telegraph symbol; 0x4000 | x: number 20000 + x; else a main-region number.",
        "// 0x9F08 (code number 7944, the substitute) also stands for \"no telegraph number\".",
        table_text("TcaToTelegraphTable", tables.tca2tel, tables.tca2tel_marks),
        "",
        "// The TcaToTelegraphTable entries whose code number 7944 is the telegraph form of their own symbol or",
        "// character; every other 0x9F08 stands for a missing number.",
        f"const std::array<std::uint16_t, {len(tables.genuine_7944)}> TcaToTelegraphGenuine7944 = {{{{{genuine}}}}};",
        "",
        "// Entries 0 ... 7902: main region; 7903 ... 8037: telegraph symbols; 8038 ... 16527: numbers",
        "// 20000 ... 28489. A TCA order, or 0x8000 | common symbol index where there is no TCA character.",
        table_text("TelegraphToTcaTable", tables.tel2tca, tables.tel2tca_marks),
        "",
        "}  // namespace wenmap",
        "",
    ])


def telegraph_of_entry(entry):
    if entry & SECOND_BIT:
        return SECOND_BASE + (entry & 0x3FFF)
    if entry & SYMBOL_BIT:
        return (entry & 0x7FFF) - 10000
    return entry


def entry_kinds(entries, missing):
    """Counts of the kinds of TcaToTelegraphTable entries; `missing` holds the indices without a number."""
    kind = collections.Counter()
    for index, entry in entries:
        if index in missing:
            kind["no number (0x9F08)"] += 1
        elif entry & SYMBOL_BIT:
            kind["symbol-area number"] += 1
        elif entry & SECOND_BIT:
            kind["second-region number"] += 1
        elif entry in (0, 1):
            kind[f"number {entry:04}"] += 1
        else:
            kind["main-region number 2 ... 7901"] += 1
    return dict(sorted(kind.items()))


def stats(sources):
    tables = Tables(sources)
    tca2tel, tel2tca = tables.tca2tel, tables.tel2tca
    missing = {i for i, e in enumerate(tca2tel) if e == MISSING and i not in tables.genuine_7944}
    print("TcaToTelegraphTable character part:",
          entry_kinds(((i, tca2tel[i]) for i in range(SYMBOL_PART, TCA2TEL_SIZE)), missing))
    print("TcaToTelegraphTable symbol part:", entry_kinds(((i, tca2tel[i]) for i in range(SYMBOL_PART)), missing))
    symbol_marks = collections.Counter(mark for _, mark in sources.symbols.values())
    print("  symbol part beneath the known entries, by source:", dict(sorted(symbol_marks.items())),
          "replaced by a later source:", sources.symbols_replaced)
    print("  code number 7944 as a telegraph form of its own at:", tables.genuine_7944)
    print("TCA orders with a main-region Taiwan number (before the known entries):", len(sources.taiwan),
          "taking a variant form's:", len(sources.variants), "refused (number held):", sources.variants_refused)
    print("  by field:", dict(sorted(collections.Counter(f for _, _, f in sources.variants.values()).items())))
    claims = collections.Counter(n for listed in sources.taiwan.values() for n in listed)
    claims.update(n for n, _, _ in sources.variants.values())
    print("main-region numbers claimed by two TCA orders:", sorted(n for n, c in claims.items() if c > 1))
    main, second_region = tel2tca[:SYMBOL_AREA], tel2tca[SYMBOL_AREA + SYMBOLS:]
    print("TelegraphToTcaTable no TCA character: main", sum(1 for e in main if e & NO_TCA),
          "second", sum(1 for e in second_region if e & NO_TCA),
          "not exactly 0x8000", sum(1 for e in main + second_region if e & NO_TCA and e != NO_TCA),
          "largest TCA order", max(e for e in main + second_region if not e & NO_TCA))
    chars = range(SYMBOL_PART, TCA2TEL_SIZE)
    own = [i - SYMBOL_PART for i in chars if i not in missing and not tca2tel[i] & SYMBOL_BIT]
    back = [t for t in own if tel2tca[index_of_number(telegraph_of_entry(tca2tel[SYMBOL_PART + t]))] == t]
    print("TCA orders with a number of their own:", len(own), "leading back:", len(back),
          "not:", [t for t in own if t not in back])
    doubles = {t: n for t, n in sources.taiwan.items() if len(n) > 1}
    print("characters with two main-region Taiwan numbers:", doubles)
    mainland_alternatives(sources)


def mainland_alternatives(sources):
    """Main-region entries 2 ... 7901 the character part would have if mainland numbers filled in."""
    numbers, unihan = sources.taiwan, sources.unihan
    mainland = numbers_by_order(unihan, unihan.mainland)
    taiwan_any = {order for cp, order in unihan.tca.items() if cp in unihan.taiwan}
    held = {n for listed in numbers.values() for n in listed}

    def count(candidates, free_only):
        chosen = {t: n[0] for t, n in numbers.items()}
        for t in candidates:
            if not (free_only and mainland[t][0] in held):
                chosen[t] = mainland[t][0]
        claims = collections.Counter(chosen.values())
        return (sum(1 for n in chosen.values() if 2 <= n <= 7901),
                sum(1 for c in claims.values() if c > 1))

    without_taiwan = [t for t in mainland if t not in taiwan_any]
    without_main_taiwan = [t for t in mainland if t not in numbers]
    print("Taiwan only (before the known entries):", count([], False)[0])
    for name, candidates in (("no Taiwan number", without_taiwan),
                             ("no main-region Taiwan number", without_main_taiwan)):
        for free_only in (False, True):
            entries, shared = count(candidates, free_only)
            print(f"  + mainland where {name}{', unheld numbers only' if free_only else ''}:",
                  entries, "entries,", shared, "numbers claimed twice")


def main():
    args = sys.argv[1:]
    show_stats = "--stats" in args
    args = [a for a in args if a != "--stats"]
    sources = Sources(args[0] if args else DEFAULT_UNIHAN, args[1] if len(args) > 1 else DEFAULT_CHARMAP)
    if show_stats:
        stats(sources)
    else:
        sys.stdout.write(generate(sources))


if __name__ == "__main__":
    main()
