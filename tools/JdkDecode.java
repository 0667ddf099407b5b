// Decodes byte strings with a JDK charset, for the table generators in tools/.
// Run with JDK 17 or later:  java tools/JdkDecode.java CHARSET HEX ...
// With no HEX argument it reads them from standard input, one to a line.
//
// First line: "JDK" and the major Java version (17 for any JDK 17 update). Then one line per HEX argument: the
// argument, a space and the code points it decodes to (U+XXXX, space-separated), or "-" when the
// bytes are malformed or unmappable in CHARSET.

import java.io.BufferedReader;
import java.io.BufferedWriter;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PrintWriter;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.Charset;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.HexFormat;
import java.util.stream.Collectors;

public class JdkDecode {
  public static void main(String[] args) throws IOException {
    if (args.length < 1) {
      System.err.println("usage: java tools/JdkDecode.java CHARSET HEX ...");
      System.exit(2);
    }
    Charset charset = Charset.forName(args[0]);
    System.out.println("JDK " + Runtime.version().feature());
    if (args.length > 1) {
      for (int i = 1; i < args.length; i++) System.out.println(args[i] + " " + decoded(charset, args[i]));
      return;
    }
    BufferedReader lines = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.US_ASCII));
    PrintWriter out = new PrintWriter(new BufferedWriter(new OutputStreamWriter(System.out, StandardCharsets.US_ASCII)));
    for (String hex = lines.readLine(); hex != null; hex = lines.readLine()) out.println(hex + " " + decoded(charset, hex));
    out.flush();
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
