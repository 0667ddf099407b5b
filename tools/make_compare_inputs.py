"""Writes the made-up inputs of tools/compare_executables.sh into the folder it is given, beside
the texts already there (big5.txt, host.txt, nscp.txt, utf8.txt)."""
import random
import sys

out = sys.argv[1]


def write(name, data):
    with open(f"{out}/{name}", "wb") as f:
        f.write(bytes(data))


# One line of each text, and each text without its final line end.
for name in ("big5", "host", "nscp", "utf8"):
    with open(f"{out}/{name}.txt", "rb") as f:
        text = f.read()
    write(f"{name}-line.txt", text.replace(b"\n", b"")[:1000000])
    write(f"{name}-cut.txt", text[:300001])

rng = random.Random(25)
write("random.bin", rng.randbytes(1 << 20))

# Shift-rich: SO, SI, escape sequences (designations, locking and single shifts, unknown ones),
# graphic pairs, high bytes, controls and line ends, a few bytes apart.
pieces = [b"\x0e", b"\x0f", b"\x1b$)G", b"\x1b$*H", b"\x1b$+I", b"\x1b$)0", b"\x1b$)A", b"\x1bN", b"\x1bO",
          b"\x1bn", b"\x1bo", b"\x1b(B", b"\x1b$", b"\x1b", b"\n", b"\r\n", b"\x00", b"\x8e\xa2"]
data = bytearray()
while len(data) < 1 << 20:
    r = rng.random()
    if r < 0.3:
        data += rng.choice(pieces)
    elif r < 0.7:
        data += bytes(rng.randrange(0x21, 0x7F) for _ in range(2))
    else:
        data += bytes(rng.randrange(0, 256) for _ in range(rng.randrange(1, 4)))
write("shifts.bin", data)

# A host export of short Chinese runs between short ASCII fields, with no line end.
write("so-runs.bin", b"\x0e\x4c\x41\x4c\x42\x0f\x20\x61\x62\x20" * 100000)
