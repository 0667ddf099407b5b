// Generates driver/ibmhost_tab.cpp, the tables between IBM 5550 symbols and IBM host symbols.
// Run from the source root with JDK 17 or later:  java tools/GenIbmHostTab.java > driver/ibmhost_tab.cpp
// With --scalars it lists instead every double-byte code of both charsets that decodes to one
// character, as "I 8140 3000" (x-IBM948) and "H 4040 3000" (x-IBM937), for the Unicode tables and
// their tests; the first line names the JDK.
//
// Each symbol is decoded to Unicode by the JDK charsets: x-IBM948 for the IBM 5550 double-byte code,
// x-IBM937 for the IBM host double-byte code inside SO ... SI. An IBM 5550 symbol maps to the host
// symbol that decodes to the same character. Where several host symbols decode to one character the
// smallest host index is taken; IBMIN_tab takes the smallest IBM 5550 index of a host symbol. A code
// that does not decode to exactly one character has no counterpart (9999). Every entry comes from the
// charsets: none is set by hand.

import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.Charset;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;

public class GenIbmHostTab {
  static final int IBM5550_SYMBOLS = 1914;
  static final int HOST_SYMBOLS = 1125;
  static final int CELLS = 188;
  static final int NONE = 9999;
  static final int NUMBERS_PER_ROW = 12;
  static final byte SO = 0x0E, SI = 0x0F;

  // IBM 5550 symbol p: rows 0x81 on, second byte 0x40 + cell, skipping 0x7F.
  static byte[] ibm5550Code(int p) {
    int second = 0x40 + p % CELLS;
    if (second > 0x7E) second++;
    return new byte[] {(byte) (0x81 + p / CELLS), (byte) second};
  }

  // IBM host symbol s: 0 is the double-byte space 4040; s >= 1 from row 0x41 on, second byte
  // 0x41 + cell, skipping 0x80; framed by SO ... SI.
  static byte[] hostCode(int s) {
    if (s == 0) return new byte[] {SO, 0x40, 0x40, SI};
    int p = s - 1;
    int second = 0x41 + p % CELLS;
    if (second > 0x7F) second++;
    return new byte[] {SO, (byte) (0x41 + p / CELLS), (byte) second, SI};
  }

  // The one character the bytes decode to, or -1.
  static int decode(Charset charset, byte[] bytes) {
    CharsetDecoder decoder = charset.newDecoder()
        .onMalformedInput(CodingErrorAction.REPORT)
        .onUnmappableCharacter(CodingErrorAction.REPORT);
    try {
      String text = decoder.decode(ByteBuffer.wrap(bytes)).toString();
      if (text.codePointCount(0, text.length()) != 1) return -1;
      int c = text.codePointAt(0);
      return c == 0xFFFD ? -1 : c;
    } catch (CharacterCodingException e) {
      return -1;
    }
  }

  // Every double-byte code from rows first ... last, second bytes first ... last, with its character.
  static void printScalars(PrintStream out, String letter, Charset charset, int first, int last, boolean shifted) {
    for (int lead = first; lead <= last; lead++) {
      for (int second = first; second <= last; second++) {
        byte[] code = shifted ? new byte[] {SO, (byte) lead, (byte) second, SI} : new byte[] {(byte) lead, (byte) second};
        int c = decode(charset, code);
        if (c >= 0) out.printf("%s %02X%02X %04X%n", letter, lead, second, c);
      }
    }
  }

  public static void main(String[] args) {
    if (args.length == 1 && args[0].equals("--scalars")) {
      PrintStream out = new PrintStream(System.out, false, StandardCharsets.US_ASCII);
      out.print("# JDK " + System.getProperty("java.vendor") + " " + System.getProperty("java.runtime.version") + "\n");
      printScalars(out, "I", Charset.forName("x-IBM948"), 0x40, 0xFC, false);
      printScalars(out, "H", Charset.forName("x-IBM937"), 0x40, 0xFE, true);
      out.flush();
      return;
    }
    Charset ibm5550 = Charset.forName("x-IBM948");
    Charset host = Charset.forName("x-IBM937");

    Map<Integer, Integer> hostOfChar = new HashMap<>();
    for (int s = 0; s < HOST_SYMBOLS; s++) {
      int c = decode(host, hostCode(s));
      if (c >= 0) hostOfChar.putIfAbsent(c, s);  // ascending s: the smallest host index wins
    }

    int[] ibmHost = new int[IBM5550_SYMBOLS];
    int[] ibmIn = new int[HOST_SYMBOLS];
    Arrays.fill(ibmIn, NONE);
    int[] timesNamed = new int[HOST_SYMBOLS];
    for (int p = 0; p < IBM5550_SYMBOLS; p++) {
      int c = decode(ibm5550, ibm5550Code(p));
      Integer s = c >= 0 ? hostOfChar.get(c) : null;
      ibmHost[p] = s == null ? NONE : s;
      if (s == null) continue;
      timesNamed[s]++;
      if (ibmIn[s] == NONE) ibmIn[s] = p;  // ascending p: the smallest IBM 5550 index wins
    }

    PrintStream out = new PrintStream(System.out, false, StandardCharsets.US_ASCII);
    long named = Arrays.stream(ibmHost).filter(v -> v != NONE).count();
    long namedTwice = Arrays.stream(timesNamed).filter(n -> n >= 2).count();
    long noIbm5550 = Arrays.stream(ibmIn).filter(v -> v == NONE).count();
    out.print("// Generated by tools/GenIbmHostTab.java; do not edit. Regenerate with:"
        + " java tools/GenIbmHostTab.java > driver/ibmhost_tab.cpp\n");
    out.print("// IBM 5550 and IBM host symbols joined through Unicode (JDK charsets x-IBM948, x-IBM937);\n");
    out.print("// every entry comes from the charsets, none is set by hand.\n");
    out.print("// IBM 5550 symbols naming a host symbol: " + named + ", naming none: " + (IBM5550_SYMBOLS - named)
        + "; host symbols named more than once: " + namedTwice + ", without an IBM 5550 symbol: " + noIbm5550
        + ".\n");
    out.print("#include \"driver/symbol.h\"\n\nnamespace wenmap {\n\n");
    out.print("// IBM 5550 symbol -> IBM host symbol of the same character; 9999: none.\n");
    printTable(out, "kIbm5550Symbols", "IBMHOST_tab", ibmHost);
    out.print("\n// IBM host symbol -> smallest IBM 5550 symbol that maps to it; 9999: none.\n");
    printTable(out, "kIbmHostSymbols", "IBMIN_tab", ibmIn);
    out.print("\n}  // namespace wenmap\n");
    out.flush();
  }

  static void printTable(PrintStream out, String size, String name, int[] values) {
    out.print("const std::array<std::int16_t, " + size + "> " + name + " = {{\n");
    for (int i = 0; i < values.length; i += NUMBERS_PER_ROW) {
      StringBuilder row = new StringBuilder("   ");
      for (int j = i; j < Math.min(i + NUMBERS_PER_ROW, values.length); j++) {
        row.append(String.format(" %4d,", values[j]));
      }
      out.print(row + "  // " + i + "\n");
    }
    out.print("}};\n");
  }
}
