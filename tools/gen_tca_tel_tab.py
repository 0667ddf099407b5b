#!/usr/bin/env python3
"""Generates mappings/tca_tel_tab.cpp, the tables between TCA orders and telegraph numbers.

Usage: python3 tools/gen_tca_tel_tab.py [UNIHAN_DIR] > mappings/tca_tel_tab.cpp
       python3 tools/gen_tca_tel_tab.py --stats [UNIHAN_DIR]   (figures on standard output)

UNIHAN_DIR (default /usr/share/unicode, Debian's unicode-data) holds Unihan_OtherMappings.txt and
Unihan_IRGSources.txt, plain or compressed with bzip2.

Sources, in this order of precedence:
1. KNOWN_* below: entries whose values are known outright for this program (its first entries, the
   named characters, the telegraph symbol area and the edge cases). They override the Unihan data.
2. Unihan: kTaiwanTelegraph per character, placed by the character's kIRG_TSource (CNS 11643 plane 1
   from 0x4421 gives TCA orders 0 ... 5400, plane 2 from 0x2121 gives 5401 ... 13050).
   - Only main-region numbers 0 ... 7902 are used. Taiwan numbers above 7902 belong to a numbering
     that does not match the second region 20000 ... 28489 of this program, so they are dropped.
   - A character with two Taiwan numbers takes the first for TCA -> telegraph; both numbers lead
     back to it.
   - kMainlandTelegraph is not used: where this program's entries are known for characters that
     only have a mainland number (TCA orders 5413, 5414) they lie in the second region, not at the
     mainland number, and mainland numbers often name another character than the Taiwan number.
   - Telegraph -> TCA: when several TCA orders claim one number, the smallest order wins.
3. Everything else has no counterpart: 1 in TCA2TEL_tab, 0x8000 in TEL2TCA_tab.
"""

import bz2
import collections
import os
import sys

TCA2TEL_SIZE = 13995
TEL2TCA_SIZE = 16528
SYMBOL_PART = 944          # TCA2TEL_tab: common symbol indices 0 ... 943, then TCA order t at 944 + t
LAST_TCA_ORDER = 13050
LAST_MAIN = 7902           # main region 0 ... 7902 at entry n
SYMBOL_AREA = 7903         # telegraph symbol s (code number 7903 + s) at entry 7903 + s
SYMBOLS = 135
SECOND_BASE = 20000        # second region 20000 ... 28489 at entry number - 11962
SECOND_OFFSET = 11962

NO_TELEGRAPH = 1           # TCA2TEL_tab: no telegraph counterpart (comes out as number 0001)
NO_TCA = 0x8000            # TEL2TCA_tab: no TCA character
SYMBOL_BIT = 0x8000        # TCA2TEL_tab: symbol-area code number in the low 15 bits
SECOND_BIT = 0x4000        # TCA2TEL_tab: second-region number x in the low 14 bits


def second(number):
    """TCA2TEL_tab entry of a second-region number 20000 + x."""
    return SECOND_BIT | (number - SECOND_BASE)


def code_number(s):
    """TCA2TEL_tab entry of telegraph symbol s."""
    return SYMBOL_BIT | (SYMBOL_AREA + s)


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

# TCA2TEL_tab, symbol part: common index -> entry.
KNOWN_TCA2TEL_SYMBOLS = {
    0: code_number(41), 1: 1, 2: 1, 3: 0, 4: code_number(55), 5: 1, 6: code_number(68),
    7: code_number(67), 8: code_number(72), 9: code_number(42),
    182: second(20308), 186: 333, 943: second(27504),
}

# TCA2TEL_tab, character part: TCA order -> entry.
KNOWN_TCA2TEL_CHARS = {
    0: 1, 1: 44, 2: 2, 3: 3, 4: 35, 5: 46, 6: 55, 7: 59, 8: 86, 9: 334,
    66: 22, 2020: 948, 42: 1129, 2787: 5478,    # 中 國 大 華 (一 and 人 above)
    33: 335,                                     # also the image of the BIG5 duplicate 5411
    1836: 5073,                                  # the image of BIG5 order 1412
    5513: 0, 9392: 0,
    13049: code_number(41),
    13050: 1,
}

# TEL2TCA_tab: telegraph number (either region) -> entry.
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
    """{field: {code point: value}} for the fields in `wanted`."""
    fields = {field: {} for field in wanted}
    with open_unihan(directory, name) as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code_point, field, value = line.rstrip("\n").split("\t")
            if field in fields:
                fields[field][code_point] = value
    return fields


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


def telegraph_numbers(directory, field):
    """{TCA order: [its telegraph numbers in `field`, as listed]}."""
    telegraph = read_fields(directory, "Unihan_OtherMappings.txt", [field])[field]
    sources = read_fields(directory, "Unihan_IRGSources.txt", ["kIRG_TSource"])["kIRG_TSource"]
    numbers = {}
    for code_point, source in sources.items():
        order = tca_order(source)
        if order is None or code_point not in telegraph:
            continue
        if order in numbers:
            sys.exit(f"two characters at TCA order {order}")
        numbers[order] = [int(n) for n in telegraph[code_point].split()]
    return numbers


def main_region_only(numbers):
    """The orders that have main-region numbers, with those numbers only."""
    main = {order: [n for n in listed if n <= LAST_MAIN] for order, listed in numbers.items()}
    return {order: listed for order, listed in main.items() if listed}


def taiwan_numbers(directory):
    """{TCA order: [main-region Taiwan telegraph numbers, as listed]}."""
    return main_region_only(telegraph_numbers(directory, "kTaiwanTelegraph"))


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


def build(numbers):
    """The two tables, and the sets of their entries that are known outright."""
    tca2tel = [NO_TELEGRAPH] * TCA2TEL_SIZE
    tel2tca = [NO_TCA] * TEL2TCA_SIZE
    known_tca2tel, known_tel2tca = set(), set()

    for order, main in numbers.items():
        tca2tel[SYMBOL_PART + order] = main[0]
    for order in sorted(numbers, reverse=True):  # the smallest order is written last and wins
        for n in numbers[order]:
            tel2tca[n] = order

    # Telegraph symbol area and its inverse in the symbol part.
    for s, common in enumerate(symbol_area()):
        tel2tca[SYMBOL_AREA + s] = NO_TCA | common
        known_tel2tca.add(SYMBOL_AREA + s)
        if common != 0 or s == KNOWN_SYMBOL_OF_COMMON_0:
            tca2tel[common] = code_number(s)
            known_tca2tel.add(common)

    for key, entry in KNOWN_TCA2TEL_SYMBOLS.items():
        if key in known_tca2tel and tca2tel[key] != entry:
            sys.exit(f"known symbol entry {key} contradicts the symbol area")
        tca2tel[key] = entry
        known_tca2tel.add(key)
    for order, entry in KNOWN_TCA2TEL_CHARS.items():
        tca2tel[SYMBOL_PART + order] = entry
        known_tca2tel.add(SYMBOL_PART + order)
    for number, entry in KNOWN_TEL2TCA.items():
        index = number if number <= LAST_MAIN else number - SECOND_OFFSET
        tel2tca[index] = entry
        known_tel2tca.add(index)
    return tca2tel, tel2tca, known_tca2tel, known_tel2tca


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


def table_text(name, values, known, per_row=10):
    lines = [f"const std::array<std::uint16_t, {len(values)}> {name} = {{{{"]
    for first in range(0, len(values), per_row):
        row = range(first, min(first + per_row, len(values)))
        text = f"    /* {first:5} */ " + ", ".join(entry_text(values[i]) for i in row) + ","
        marked = [i for i in row if i in known]
        if marked:
            text += f"  // known: {ranges_text(marked)}"
        lines.append(text)
    lines.append("}};")
    return "\n".join(lines)


def generate(directory):
    tca2tel, tel2tca, known_tca2tel, known_tel2tca = build(taiwan_numbers(directory))
    return "\n".join([
        "// Generated by tools/gen_tca_tel_tab.py; do not edit. Regenerate with:"
        " python3 tools/gen_tca_tel_tab.py /usr/share/unicode > mappings/tca_tel_tab.cpp",
        "// Main region from Unihan kTaiwanTelegraph and kIRG_TSource; rows marked \"known\" hold",
        "// entries that the generator takes as they stand instead of from Unihan.",
        "#include \"mappings/tca_tel.h\"",
        "",
        "namespace wenmap {",
        "",
        "// Entries 0 ... 943: common symbol index; entry 944 + t: TCA order t.",
        "// 0x8000 | code number: telegraph symbol; 0x4000 | x: number 20000 + x; else a main-region number.",
        table_text("TCA2TEL_tab", tca2tel, known_tca2tel),
        "",
        "// Entries 0 ... 7902: main region; 7903 ... 8037: telegraph symbols; 8038 ... 16527: numbers",
        "// 20000 ... 28489. A TCA order, or 0x8000 | common symbol index where there is no TCA character.",
        table_text("TEL2TCA_tab", tel2tca, known_tel2tca),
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


def stats(directory):
    numbers = taiwan_numbers(directory)
    tca2tel, tel2tca, _, _ = build(numbers)
    chars = tca2tel[SYMBOL_PART:]
    symbols = tca2tel[:SYMBOL_PART]
    kind = collections.Counter()
    for order, entry in enumerate(chars):
        if entry & SYMBOL_BIT:
            kind["symbol-area number"] += 1
        elif entry & SECOND_BIT:
            kind["second-region number"] += 1
        elif entry in (0, 1):
            kind[f"value {entry}"] += 1
        else:
            kind["main-region number 2 ... 7901"] += 1
    print("TCA2TEL_tab character part:", dict(sorted(kind.items())))
    print("TCA2TEL_tab symbol part:", {
        "symbol-area": sum(1 for e in symbols if e & SYMBOL_BIT),
        "second region": sum(1 for e in symbols if e & SECOND_BIT),
        "main region (0 and 1 included)": sum(1 for e in symbols if not e & (SYMBOL_BIT | SECOND_BIT)),
        "value 1": symbols.count(1), "value 0": symbols.count(0)})
    main, second_region = tel2tca[:SYMBOL_AREA], tel2tca[SYMBOL_AREA + SYMBOLS:]
    print("TEL2TCA_tab no TCA character: main", sum(1 for e in main if e & NO_TCA),
          "second", sum(1 for e in second_region if e & NO_TCA),
          "not exactly 0x8000", sum(1 for e in main + second_region if e & NO_TCA and e != NO_TCA),
          "largest TCA order", max(e for e in main + second_region if not e & NO_TCA))
    own = [t for t, e in enumerate(chars) if t == 0 or not (e in (0, 1) or e & SYMBOL_BIT)]
    back = [t for t in own if tel2tca[index_of_number(telegraph_of_entry(chars[t]))] == t]
    print("TCA orders with a number of their own:", len(own), "leading back:", len(back),
          "not:", [t for t in own if t not in back])
    doubles = {t: n for t, n in numbers.items() if len(n) > 1}
    print("characters with two main-region Taiwan numbers:", doubles)
    mainland_alternatives(directory, numbers)


def mainland_alternatives(directory, numbers):
    """Main-region entries 2 ... 7901 the character part would have if mainland numbers filled in."""
    taiwan_any = telegraph_numbers(directory, "kTaiwanTelegraph")
    mainland = main_region_only(telegraph_numbers(directory, "kMainlandTelegraph"))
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


def index_of_number(number):
    return number if number <= LAST_MAIN + SYMBOLS else number - SECOND_OFFSET


def main():
    args = sys.argv[1:]
    show_stats = "--stats" in args
    args = [a for a in args if a != "--stats"]
    directory = args[0] if args else "/usr/share/unicode"
    if show_stats:
        stats(directory)
    else:
        sys.stdout.write(generate(directory))


if __name__ == "__main__":
    main()
