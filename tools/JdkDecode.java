// Decodes byte strings with a JDK charset, for the table generators in tools/.
// Run with JDK 17 or later:  java tools/JdkDecode.java CHARSET HEX ...
//
// First line: "JDK" and the major Java version (17 for any JDK 17 update). Then one line per HEX argument: the
// argument, a space and the code points it decodes to (U+XXXX, space-separated), or "-" when the
// bytes are malformed or unmappable in CHARSET.

import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.Charset;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.util.HexFormat;
import java.util.stream.Collectors;

public class JdkDecode {
  public static void main(String[] args) {
    if (args.length < 1) {
      System.err.println("usage: java tools/JdkDecode.java CHARSET HEX ...");
      System.exit(2);
    }
    Charset charset = Charset.forName(args[0]);
    System.out.println("JDK " + Runtime.version().feature());
    for (int i = 1; i < args.length; i++) System.out.println(args[i] + " " + decoded(charset, args[i]));
  }

  static String decoded(Charset charset, String hex) {
    CharsetDecoder decoder = charset.newDecoder()
        .onMalformedInput(CodingErrorAction.REPORT)
        .onUnmappableCharacter(CodingErrorAction.REPORT);
    try {
      String text = decoder.decode(ByteBuffer.wrap(HexFormat.of().parseHex(hex))).toString();
      return text.codePoints().mapToObj(c -> String.format("U+%04X", c)).collect(Collectors.joining(" "));
    } catch (CharacterCodingException e) {
      return "-";
    }
  }
}
