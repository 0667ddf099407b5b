// Converts a file with two JDK charsets, the way `iconv -c` does: what the input charset cannot
// read or the output charset cannot write is dropped. A peer converter for the tests.
// Run with JDK 17 or later:  java tests/JdkConvert.java FROM TO IN OUT

import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.Charset;
import java.nio.charset.CodingErrorAction;
import java.nio.file.Files;
import java.nio.file.Path;

public class JdkConvert {
  public static void main(String[] args) throws java.io.IOException {
    if (args.length != 4) {
      System.err.println("usage: java tests/JdkConvert.java FROM TO IN OUT");
      System.exit(2);
    }
    byte[] input = Files.readAllBytes(Path.of(args[2]));
    CharBuffer text = Charset.forName(args[0]).newDecoder()
        .onMalformedInput(CodingErrorAction.IGNORE)
        .onUnmappableCharacter(CodingErrorAction.IGNORE)
        .decode(ByteBuffer.wrap(input));
    ByteBuffer output = Charset.forName(args[1]).newEncoder()
        .onMalformedInput(CodingErrorAction.IGNORE)
        .onUnmappableCharacter(CodingErrorAction.IGNORE)
        .encode(text);
    byte[] bytes = new byte[output.remaining()];
    output.get(bytes);
    Files.write(Path.of(args[3]), bytes);
  }
}
