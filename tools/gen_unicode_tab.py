#!/usr/bin/env python3
"""Generates mappings/unicode_tab.cpp, the tables between the legacy numberings and Unicode.

Usage: python3 tools/gen_unicode_tab.py KEYS [UNICODE_DIR [CHARMAP_DIR]] > mappings/unicode_tab.cpp
       python3 tools/gen_unicode_tab.py --stats KEYS [UNICODE_DIR [CHARMAP_DIR]]
       (tools/check_unicode_tab.sh makes KEYS and runs this; with --update it writes the file)

KEYS         what list_symbol_keys prints: every symbol code of BIG5 (B), IBM 5550 (I), EUC (E) and
             IBM host (H) with its symbol key, "B A140 0".
UNICODE_DIR  Debian's unicode-data (default /usr/share/unicode): Unihan_IRGSources.txt and
             UnicodeData.txt, plain or compressed with bzip2.
CHARMAP_DIR  glibc's charmaps in Debian's locales (default /usr/share/i18n/charmaps): EUC-TW.gz, BIG5.gz.
The IBM symbols are decoded by the JDK's x-IBM948 and x-IBM937 (tools/JdkDecode.java; java 17 or
later on the PATH).

Characters: NSC order t is the character whose Unihan kIRG_TSource is T1-xxxx (plane 1 from 0x4421:
orders 0 ... 5400) or T2-xxxx (plane 2 from 0x2121: 5401 ... 13050).

Symbols, by key (the common index 0 ... 3134, then one key per IBM symbol without one):
- the NSC symbol area (EUC codes) from glibc's EUC-TW, the BIG5 symbols from glibc's BIG5, the
  IBM 5550 symbols from the JDK's x-IBM948, the IBM host symbols from x-IBM937;
- CNS 1-2721 ... (keys 564 ... 776) are the radical forms: the Kangxi radicals of UnicodeData.txt
  in radical order without radical 34, the alignment that x-IBM948 (the same radicals as
  ideographs at IBM 5550 symbols 1128 ... 1340) and EUC-TW's three named ones confirm;
- where the sources disagree on a key, the first of SOURCE_ORDER that names it decides (--stats
  lists every such key): the radical forms; then BIG5, by far the most used of these code sets, so
  that B to U agrees with iconv on real text (the common index pairs a few BIG5 symbols with CNS
  symbols of another name, which the NSC family's and the IBM outputs then show); then EUC-TW and
  the IBM code pages. A private-use code point counts only where no source names a character.

Back from Unicode: every scalar of a character leads to its NSC order, every scalar of a symbol to
its key (a character before a symbol, the smaller key first), then the alternates: the other
sources' scalars of each key, and the compatibility ideographs of glibc's BIG5 (U+FA0C, U+FA0D),
which lead where their canonical ideographs lead.
"""

import collections
import gzip
import os
import sys

from gen_tca_tel_tab import jdk_decode, open_unihan, read_fields, tca_order

LAST_NSC_ORDER = 13050
COMMON_INDICES = 3135
IBM5550_SYMBOLS = 1914
IBM5550_ONLY_KEYS = COMMON_INDICES
IBM_HOST_ONLY_KEYS = IBM5550_ONLY_KEYS + IBM5550_SYMBOLS
SYMBOL_KEYS = IBM_HOST_ONLY_KEYS + 1129
SYMBOL_TARGET = 0x8000

RADICAL_KEYS = range(564, 777)     # CNS 1-2721 ... 1-2865
OMITTED_RADICAL = 34
IBM5550_RADICALS = 1128            # x-IBM948 lists the radicals as ideographs from this symbol on

SOURCE_NAMES = {"E": "glibc EUC-TW", "B": "glibc BIG5", "I": "JDK x-IBM948", "H": "JDK x-IBM937",
                "R": "Kangxi radical"}
SOURCE_ORDER = "RBEIH"


def read_unihan(directory, name, field):
    """The Unicode version of the file and [(scalar, value)] of one of its fields."""
    version, fields = read_fields(directory, name, [field])
    return version, [(int(code_point[2:], 16), value) for code_point, value in fields[field].items()]


def characters(directory):
    """Unihan's version, {NSC order: scalar} and {scalar: NSC order} of the alternates.

    kIRG_TSource places each character (the NSC family shares TCA's numbering); where kCNS1992
    gives another character for the same code (CNS 2-4C61: the IRG source names U+7B9A, kCNS1992,
    glibc and BIG5 text U+5284), the kCNS1992 character is taken, since text in these code sets was
    written against CNS 11643-1992, and the IRG's character becomes an alternate that reads back to
    the same order."""
    scalars = {}
    version, sources = read_unihan(directory, "Unihan_IRGSources.txt", "kIRG_TSource")
    for scalar, source in sources:
        order = tca_order(source)
        if order is None:
            continue
        if order in scalars:
            sys.exit(f"two characters at NSC order {order}")
        scalars[order] = scalar
    alternates = {}
    for scalar, codes in read_unihan(directory, "Unihan_OtherMappings.txt", "kCNS1992")[1]:
        for code in codes.split():
            order = tca_order("T" + code)
            if order is not None and scalars.get(order) != scalar:
                alternates[scalars[order]] = order
                scalars[order] = scalar
    if len(set(scalars.values())) != len(scalars):
        sys.exit("one character at two NSC orders")
    return version, scalars, alternates


def unicode_data(directory):
    """{scalar: (name, decomposition)} from UnicodeData.txt."""
    data = {}
    with open_unihan(directory, "UnicodeData.txt") as lines:
        for line in lines:
            fields = line.split(";")
            data[int(fields[0], 16)] = (fields[1], fields[5])
    return data


def radicals(data):
    """{key: scalar}: the Kangxi radicals in radical order, radical 34 left out."""
    kangxi = sorted(s for s, (name, _) in data.items() if name.startswith("KANGXI RADICAL "))
    kept = [s for number, s in enumerate(kangxi, 1) if number != OMITTED_RADICAL]
    if len(kept) != len(RADICAL_KEYS):
        sys.exit(f"{len(kept)} Kangxi radicals for {len(RADICAL_KEYS)} radical forms")
    return dict(zip(RADICAL_KEYS, kept))


def charmap(path):
    """{bytes in hexadecimal: scalar} of a glibc charmap; one-way entries included."""
    table = {}
    with gzip.open(path, "rt", encoding="ascii", errors="replace") as lines:
        inside = False
        for line in lines:
            if line.startswith("CHARMAP"):
                inside = True
            elif line.startswith("END CHARMAP"):
                break
            elif inside and not line.startswith("%") or line.startswith("%IRREVERSIBLE%"):
                fields = line.removeprefix("%IRREVERSIBLE%").split()
                if len(fields) < 2 or not fields[0].startswith("<U") or "..." in fields[0]:
                    continue
                code = fields[1].replace("/x", "").upper()
                table.setdefault(code, int(fields[0][2:-1], 16))
    return table


def glibc_version():
    """The upstream version of Debian's locales, which holds the charmaps, when dpkg knows it."""
    try:
        with open("/var/lib/dpkg/status", encoding="utf-8") as status:
            package = None
            for line in status:
                if line.startswith("Package: "):
                    package = line.split()[1]
                elif package == "locales" and line.startswith("Version: "):
                    return line.split()[1].split("-")[0]
    except OSError:
        pass
    return "unknown"


def read_keys(path):
    """[(letter, code, key)] of every listed symbol."""
    with open(path, encoding="ascii") as lines:
        return [(letter, code, int(key)) for letter, code, key in (line.split() for line in lines)]


def jdk_scalars(keys, letter, charset, frame):
    """The JDK's version and {code: scalar} of the listed symbol codes of one IBM code set that
    decode to one character."""
    codes = [code for l, code, _ in keys if l == letter]
    version, decoded = jdk_decode(charset, [frame(code) for code in codes])
    return version, {code: int(points[0][2:], 16) for code, points in zip(codes, decoded) if len(points) == 1}


class Sources:
    """Everything read from the machine's public data."""

    def __init__(self, keys_path, unicode_dir, charmap_dir):
        self.unihan, self.characters, self.character_alternates = characters(unicode_dir)
        self.glibc = glibc_version()
        self.data = unicode_data(unicode_dir)
        self.radicals = radicals(self.data)
        self.keys = read_keys(keys_path)
        self.jdk, ibm5550 = jdk_scalars(self.keys, "I", "x-IBM948", lambda code: code)
        _, host = jdk_scalars(self.keys, "H", "x-IBM937", lambda code: "0E" + code + "0F")
        self.tables = {"E": charmap(os.path.join(charmap_dir, "EUC-TW.gz")),
                       "B": charmap(os.path.join(charmap_dir, "BIG5.gz")),
                       "I": ibm5550, "H": host}

    def candidates(self):
        """{key: {source letter: [scalars, in code order]}}."""
        found = collections.defaultdict(lambda: collections.defaultdict(list))
        for letter, code, key in self.keys:
            scalar = self.tables[letter].get(code)
            if scalar is not None and scalar not in found[key][letter]:
                found[key][letter].append(scalar)
        for key, scalar in self.radicals.items():
            found[key]["R"].append(scalar)
        return found

    def name(self, scalar):
        name = self.data.get(scalar, ("",))[0]
        if not name or name.startswith("<"):
            name = "private use" if 0xE000 <= scalar <= 0xF8FF else "CJK ideograph"
        return f"U+{scalar:04X} {name}"


def is_private_use(scalar):
    return 0xE000 <= scalar <= 0xF8FF or scalar >= 0xF0000


def chosen_scalars(sources):
    """{key: scalar} and the list of keys on which the sources disagree, [(key, source, scalar,
    {source: scalars})]: the first source of SOURCE_ORDER that names the key decides, a private-use
    code point only where no source names a character."""
    chosen, choices = {}, []
    for key, by_source in sorted(sources.candidates().items()):
        named = {l: scalars for l, scalars in by_source.items() if not is_private_use(scalars[0])}
        letter = next(l for l in SOURCE_ORDER if l in (named or by_source))
        chosen[key] = by_source[letter][0]
        if len({s for scalars in by_source.values() for s in scalars}) > 1:
            choices.append((key, letter, chosen[key], by_source))
    return chosen, choices


def canonical_singletons(data):
    """{scalar: scalar} of the characters that decompose canonically into a single other one."""
    singles = {}
    for scalar, (_, decomposition) in data.items():
        parts = decomposition.split()
        if len(parts) == 1 and not parts[0].startswith("<"):
            singles[scalar] = int(parts[0], 16)
    return singles


def targets(sources, chosen, choices):
    """{scalar: target} and {scalar: target} of the alternates among them.

    In this order, each scalar taking the first target it meets: the characters; the symbols with a
    common index, the smaller key first; the alternates, which are read but never written: the
    characters the IRG source names where kCNS1992 was taken, the other sources' scalars of each
    disputed key, and the characters canonically equivalent to one with a target (such as U+FA0C
    and U+FA0D, which glibc's BIG5 gives for the duplicates C94A and DDFC); last the IBM symbols
    without a common index, which the other code sets cannot write."""
    result = {}
    for order, scalar in sorted(sources.characters.items()):
        result[scalar] = order
    for key, scalar in sorted(chosen.items()):
        if key < COMMON_INDICES:
            result.setdefault(scalar, SYMBOL_TARGET | key)
    alternates = {}

    def alternate(scalar, target):
        if scalar not in result:
            result[scalar] = alternates[scalar] = target

    for scalar, order in sorted(sources.character_alternates.items()):
        alternate(scalar, order)
    for key, _, _, by_source in choices:
        for letter in SOURCE_ORDER:
            for scalar in by_source.get(letter, []):
                alternate(scalar, SYMBOL_TARGET | key)
    for scalar, canonical in sorted(canonical_singletons(sources.data).items()):
        if canonical in result:
            alternate(scalar, result[canonical])
    for key, scalar in sorted(chosen.items()):
        if key >= COMMON_INDICES:
            result.setdefault(scalar, SYMBOL_TARGET | key)
    return result, alternates


def array_text(declaration, values, per_row=10):
    lines = [declaration + " = {{"]
    for first in range(0, len(values), per_row):
        lines.append(f"    /* {first:5} */ " + " ".join(f"0x{v:04X}," for v in values[first:first + per_row]))
    lines.append("}};")
    return "\n".join(lines)


def generate(sources):
    chosen, choices = chosen_scalars(sources)
    reverse, _ = targets(sources, chosen, choices)
    nsc = [sources.characters.get(order, 0) for order in range(LAST_NSC_ORDER + 1)]
    keys = [chosen.get(key, 0) for key in range(SYMBOL_KEYS)]
    pairs = sorted(reverse.items())
    pair_lines = []
    for first in range(0, len(pairs), 6):
        pair_lines.append("    " + " ".join(f"{{0x{s:04X}, 0x{t:04X}}}," for s, t in pairs[first:first + 6]))
    return "\n".join([
        "// Generated by tools/gen_unicode_tab.py; do not edit. Regenerate with: bash tools/check_unicode_tab.sh --update",
        "// (python3 tools/gen_unicode_tab.py KEYS /usr/share/unicode /usr/share/i18n/charmaps, KEYS printed by",
        "// list_symbol_keys).",
        f"// Sources: Unihan {sources.unihan} (kIRG_TSource, kCNS1992) and UnicodeData {sources.unihan}; glibc {sources.glibc}"
        f" charmaps EUC-TW, BIG5; {sources.jdk} x-IBM948, x-IBM937.",
        "#include \"mappings/unicode.h\"",
        "",
        "namespace wenmap {",
        "",
        "// NSC order -> scalar value.",
        array_text("const std::array<std::uint32_t, kNscLastLessFrequent + 1> ScalarOfNsc", nsc),
        "",
        "// Symbol key -> scalar value; 0: none. Keys 0 ... 3134: the common index; 3135 + s: IBM 5550",
        "// symbol s; 5049 + h: IBM host symbol h.",
        array_text("const std::array<std::uint32_t, kSymbolKeys> ScalarOfKey", keys),
        "",
        "// Every scalar value with a counterpart, in order: an NSC order, or 0x8000 | symbol key.",
        f"constexpr std::array<ScalarTarget, {len(pairs)}> kTargets = {{{{",
        *pair_lines,
        "}};",
        "",
        "const std::array<UnicodeTarget, kFirstNonBmp> TargetOfBmp = BmpTargets(kTargets);",
        "const std::span<const ScalarTarget> TargetsBeyondBmp(kTargets.begin() + FirstBeyondBmp(kTargets), kTargets.end());",
        "",
        "}  // namespace wenmap",
        "",
    ])


def codes_of(sources, letter):
    """The codes of one set's symbols, by symbol index."""
    return [code for l, code, _ in sources.keys if l == letter]


def stats(sources):
    chosen, choices = chosen_scalars(sources)
    reverse, alternates = targets(sources, chosen, choices)
    print(f"Sources: Unihan {sources.unihan}, glibc {sources.glibc}, {sources.jdk}")
    print("NSC characters:", len(sources.characters), "of", LAST_NSC_ORDER + 1)
    for scalar, order in sorted(sources.character_alternates.items()):
        print(f"  order {order}: kCNS1992 {sources.name(sources.characters[order])} taken;"
              f" the IRG source's {sources.name(scalar)} reads back as an alternate")

    print("Radical forms (keys 564 ... 776) against x-IBM948's ideographs at IBM 5550 symbols 1128 ...:")
    ibm5550 = codes_of(sources, "I")
    euc = codes_of(sources, "E")
    for i, key in enumerate(RADICAL_KEYS):
        radical = sources.radicals[key]
        ideograph = int(sources.data[radical][1].split()[1], 16)
        jdk = sources.tables["I"].get(ibm5550[IBM5550_RADICALS + i])
        glibc = sources.tables["E"].get(euc[key])
        if jdk != ideograph:
            print(f"  key {key} {sources.name(radical)} = U+{ideograph:04X}; x-IBM948 gives"
                  f" {sources.name(jdk)} (a variant form)")
        if glibc is not None:
            print(f"  key {key} {sources.name(radical)} = U+{ideograph:04X}; EUC-TW {euc[key]} names"
                  f" U+{glibc:04X}{' (agrees)' if glibc == ideograph else ' (DISAGREES)'}")

    ranges = (("common index", 0, COMMON_INDICES), ("IBM 5550 only", IBM5550_ONLY_KEYS, IBM_HOST_ONLY_KEYS),
              ("IBM host only", IBM_HOST_ONLY_KEYS, SYMBOL_KEYS))
    print("Keys with a scalar:", ", ".join(
        f"{name} {sum(1 for k in chosen if first <= k < last)}" for name, first, last in ranges))

    print(f"Choices where the sources disagree ({len(choices)}):")
    for key, letter, scalar, by_source in choices:
        others = "; ".join(f"{SOURCE_NAMES[l]} {', '.join(sources.name(s) for s in by_source[l])}"
                           for l in SOURCE_ORDER if l in by_source and l != letter)
        print(f"  key {key}: {SOURCE_NAMES[letter]} {sources.name(scalar)}; other: {others}")

    singles = canonical_singletons(sources.data)
    equivalent = [s for s in alternates if s in singles]
    print(f"Alternates ({len(alternates)}), scalars that read back without being written:"
          f" {len(equivalent)} canonically equivalent to a character with a target, and")
    for scalar, target in sorted(alternates.items()):
        if scalar not in singles:
            where = f"key {target & 0x7FFF}" if target & SYMBOL_TARGET else f"order {target}"
            print(f"  {sources.name(scalar)} -> {where}")

    print("Keys whose scalar leads back elsewhere (one way to Unicode):")
    for key, scalar in sorted(chosen.items()):
        if reverse[scalar] != SYMBOL_TARGET | key:
            back = reverse[scalar]
            where = f"key {back & 0x7FFF}" if back & SYMBOL_TARGET else f"NSC order {back}"
            print(f"  key {key} {sources.name(scalar)} -> {where}")
    print("Scalars with a target:", len(reverse), "beyond the BMP:", sum(1 for s in reverse if s >= 0x10000))


def main():
    args = sys.argv[1:]
    show_stats = "--stats" in args
    args = [a for a in args if a != "--stats"]
    if not args:
        sys.exit(__doc__)
    unicode_dir = args[1] if len(args) > 1 else "/usr/share/unicode"
    charmap_dir = args[2] if len(args) > 2 else "/usr/share/i18n/charmaps"
    sources = Sources(args[0], unicode_dir, charmap_dir)
    if show_stats:
        stats(sources)
    else:
        sys.stdout.write(generate(sources))


if __name__ == "__main__":
    main()
