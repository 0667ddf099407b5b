// Detection of a text's code set: the structural signatures, the scored two-byte sets, equal
// readings, the prefix and the command line's --detect and AUTO.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/test_support.h"
#include "wenmap/wenmap.hpp"

namespace wenmap {
namespace {

// Everyday Traditional Chinese, in UTF-8: what a letter or a manual holds.
constexpr const char* kLetter =
    "這個程式把檔案從一種中文碼轉換成另一種，每一個字都要正確，不能遺失任何資料。\n"
    "如果你不知道檔案是用哪一種碼寫的，可以先讓它自己判斷，然後再決定要怎麼處理。\n"
    "我們在台灣的大學裡保存了很多年前的文件，現在要把它們全部轉成新的格式。\n";

std::string In(std::string_view set, std::string_view utf8 = kLetter) { return convert(utf8, "UTF-8", set); }

// The raw output of mt19937 is fixed by the standard, so a seed gives the same bytes on every
// platform; a library distribution would not promise that. The verdicts expected of this noise
// depend on it.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// How many codes `set` finds invalid in `text`.
std::uint64_t InvalidIn(std::string_view set, std::string_view text) {
  // A new converter for each call, so no state from one text reaches the next. The converted text
  // is dropped; only the count is wanted.
  Converter converter(set, "UTF-8");
  std::string out;
  return converter.convert(text, out, true).invalid.count;
}

// `what` labels a failure, and `name` is empty where the verdict is unknown.
struct StructureCase {
  const char* what;
  std::string text;
  DetectVerdict verdict;
  std::string_view name;
};

TEST(Detect, StructureDecidesAsciiUtf8AndTheShiftedSets) {
  const std::string utf8 = kLetter;
  // Cuts at the edges still count as whole UTF-8: substr(1) leaves two continuation bytes of the
  // first character in front, and dropping the last three bytes leaves only E3 of the closing full
  // stop (E3 80 82). Damage in the middle, E4 B8 before a newline, turns the verdict from utf8 to
  // named. The last case, 8E A2, has nothing but bytes in 80-BF, so forgiving cut edges must not
  // make it UTF-8.
  const StructureCase cases[] = {
      {"empty", "", DetectVerdict::ascii, "ASCII"},
      {"seven-bit text", "plain text\r\n\tand a tab\n", DetectVerdict::ascii, "ASCII"},
      {"terminal escapes lead to no character", "\x1b[1mbold\x1b[0m\n", DetectVerdict::ascii, "ASCII"},
      {"UTF-8", utf8, DetectVerdict::utf8, "UTF-8"},
      {"UTF-8 begun inside a sequence", utf8.substr(1), DetectVerdict::utf8, "UTF-8"},
      {"UTF-8 ended inside a sequence", utf8.substr(0, utf8.size() - 3), DetectVerdict::utf8, "UTF-8"},
      {"IBM host: SO/SI runs in its layout", In("IBMHOST"), DetectVerdict::named, "IBMHOST"},
      {"NSC with protocol: seven-bit with SO/SI", In("NSCP"), DetectVerdict::named, "NSCP"},
      {"UTF-8 with one broken sequence", utf8 + "\xE4\xB8\n" + utf8, DetectVerdict::named, "UTF-8"},
      {"continuation bytes alone", "\x8E\xA2", DetectVerdict::unknown, ""},
  };
  for (const StructureCase& c : cases) {
    const Detection detection = detect(c.text);
    EXPECT_EQ(detection.verdict, c.verdict) << c.what;
    EXPECT_EQ(detection.name, c.name) << c.what;
  }
}

TEST(Detect, AFewRareCharactersAreUnknownRatherThanAGuess) {
  // Rare characters score low in every set, the right one too: no set is named on two of them.
  for (const char* text : {"鼇龔\n", "饕餮\n", "囹圄\n"}) {
    EXPECT_EQ(detect(In("BIG5", text)).verdict, DetectVerdict::unknown) << text;
  }
  // One rare character beside two common ones is evidence enough, so rarity alone does not block a
  // name.
  EXPECT_EQ(detect(In("BIG5", "龔先生\n")).name, "BIG5");
}

TEST(Detect, EveryTwoByteSetIsNamedForTextMadeInIt) {
  // NSC is left out because this letter, made in it, is named EUC-TW; the next test covers that.
  for (const std::string_view set : {"BIG5", "IBM5550", "TCA", "TELEGRAPH", "EUC-TW"}) {
    const Detection detection = detect(In(set));
    EXPECT_EQ(detection.verdict, DetectVerdict::named) << set;
    EXPECT_EQ(detection.name, set);
    EXPECT_GT(detection.confidence, 0.9) << set;
    EXPECT_EQ(detection.candidates.front().invalid, 0U) << set;
  }
}

TEST(Detect, PlaneOneTextReadsAlikeInEucAndNscAndNamesBoth) {
  const Detection detection = detect(In("NSC"));
  ASSERT_EQ(detection.name, "EUC-TW");
  const DetectCandidate* second = detection.close_second();
  // Asserted, not merely expected, because the lines below dereference it.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, "NSC");
  EXPECT_TRUE(second->sameReading);
  // Exact equality is meant: the same reading must be given the same confidence, not one that is
  // merely near.
  EXPECT_EQ(second->confidence, detection.confidence);
}

TEST(Detect, PlaneTwoTellsNscFromEuc) {
  // 丂 and 乂 are characters of CNS plane 2, which the two sets frame differently.
  const std::string text = std::string(kLetter) + "丂乂\n";
  EXPECT_EQ(detect(In("NSC", text)).name, "NSC");
  EXPECT_EQ(detect(In("EUC-TW", text)).name, "EUC-TW");
  // Two characters at the end of the whole letter are enough to end the tie, so EUC-TW is no
  // longer offered beside NSC.
  EXPECT_EQ(detect(In("NSC", text)).close_second(), nullptr);
}

// Common characters whose Big5 codes every two-byte set reads as valid codes.
std::string ValidEverywhere() {
  std::string kept;
  for (std::size_t i = 0; kLetter[i] != '\0';) {
    // This stepping holds only while the letter has nothing but ASCII and three-byte characters. A
    // two-byte or four-byte character added to it would be cut wrongly.
    const std::size_t length = static_cast<unsigned char>(kLetter[i]) >= 0xE0 ? 3 : 1;
    const std::string character(kLetter + i, length);
    i += length;
    const std::string big5 = In("BIG5", character);
    // Newlines are dropped here too, so the result is one unbroken run of two-byte codes.
    if (length == 1 || big5.size() != 2) continue;
    bool valid = true;
    // Each code is tried alone in every set. 一, for example, is A4 40 in BIG5 and falls out at
    // EUC-TW, whose trail bytes begin at A1.
    for (const std::string_view set : {"IBM5550", "NSC", "EUC-TW", "TCA", "TELEGRAPH"}) {
      valid = valid && InvalidIn(set, big5) == 0;
    }
    if (valid) kept += character;
  }
  return kept;
}

TEST(Detect, AFileEverySetReadsValidlyIsNamedByHowCommonItsCharactersAre) {
  const std::string text = In("BIG5", ValidEverywhere());
  // At least twenty characters must survive the filter, or the test would rest on too little text.
  // Editing the letter can bring this down.
  ASSERT_GE(text.size(), 40U);
  const Detection detection = detect(text);
  ASSERT_EQ(detection.name, "BIG5");
  for (const DetectCandidate& candidate : detection.candidates) {
    // UTF-8 is exempt because the filter never tried the codes against it.
    if (candidate.name != "UTF-8") {
      EXPECT_EQ(candidate.invalid, 0U) << candidate.name;
    }
  }
  // No candidate can be ruled out by invalid codes here, so the score alone has to separate first
  // from second, and by a clear margin.
  EXPECT_GT(detection.candidates[0].score, detection.candidates[1].score + 1);
}

TEST(Detect, RandomBytesAreUnknown) {
  for (const unsigned seed : {1U, 2U, 3U}) {
    for (const std::size_t size : {256U, 4096U}) {
      const Detection detection = detect(RandomBytes(size, seed));
      EXPECT_EQ(detection.verdict, DetectVerdict::unknown) << seed << " " << size;
      EXPECT_TRUE(detection.name.empty());
      // The candidates are reported even when no set is named, so a caller can still look at the
      // evidence.
      EXPECT_FALSE(detection.candidates.empty());
    }
  }
}

TEST(Detect, ALongTextIsReadInPiecesWithoutBreakingACode) {
  // One ASCII byte first, so that the pieces of 64 KB end inside a two-byte code.
  std::string text = "a";
  while (text.size() < 300000) text += In("BIG5");
  const Detection detection = detect(text);
  ASSERT_EQ(detection.name, "BIG5");
  const DetectCandidate& best = detection.candidates.front();
  EXPECT_EQ(best.invalid, 0U);
  // Also shows that the default limit on the prefix is no smaller than this text.
  EXPECT_EQ(detection.examined, text.size());
  // The readings far behind were given up after the first piece.
  EXPECT_LT(detection.candidates.back().characters * 2, best.characters);
}

TEST(Detect, ReadsOnlyItsPrefix) {
  const std::string text = std::string(100, 'a') + In("BIG5");
  // The limit falls exactly on the last 'a', so not one byte of the Chinese text may influence the
  // verdict.
  const Detection ascii = detect(text, 100);
  EXPECT_EQ(ascii.verdict, DetectVerdict::ascii);
  EXPECT_EQ(ascii.examined, 100U);
  const Detection named = detect(text);
  EXPECT_EQ(named.name, "BIG5");
  EXPECT_EQ(named.examined, text.size());
}

// GoogleTest builds a new fixture for each test, so each has its own directory and may add or
// remove files freely.
class DetectCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir / "letter.i", In("IBM5550"));
    test::WriteFile(dir / "letter.e", In("EUC-TW"));
    test::WriteFile(dir / "notes.txt", "just ASCII\n");
    test::WriteFile(dir / "noise", RandomBytes(2048, 11));
  }
  test::TempDir dir;
};

// `text` with the hundredths of every confidence from 0.90 to 0.99 as '#', where a case needs the
// tenth only.
std::string Tenths(std::string text) {
  // "0.97" becomes "0.9#", while "0.89" and "1.00" stay as they are and fail the comparison. The
  // search resumes one character on, so every confidence in the text is masked.
  for (std::size_t at = text.find("0.9"); at != std::string::npos; at = text.find("0.9", at + 1)) {
    if (at + 3 < text.size() && text[at + 3] >= '0' && text[at + 3] <= '9') text[at + 3] = '#';
  }
  return text;
}

TEST_F(DetectCommand, NamesEachFileOnALineOfItsOwn) {
  const test::RunResult run = test::RunWenmap({"--detect", "letter.i", "letter.e", "notes.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Tenths(run.out), "letter.i: IBM5550 0.9#\nletter.e: EUC-TW 0.9#, or NSC 0.9#\nnotes.txt: ASCII\n");
  // EUC-TW and NSC read plane-1 text alike: the same confidence.
  const std::size_t euc = run.out.find("EUC-TW "), nsc = run.out.find("NSC ");
  // The masked text cannot show that the two agree in the hundredths, so the raw figures are
  // compared: four characters each, after "EUC-TW " (7) and "NSC " (4).
  ASSERT_TRUE(euc != std::string::npos && nsc != std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(euc + 7, 4), run.out.substr(nsc + 4, 4)) << run.out;
}

TEST_F(DetectCommand, AFileNameWithANewlineKeepsToOneLine) {
  test::WriteFile(dir / "two\nlines", "ASCII\n");
  const test::RunResult run = test::RunWenmap({"--detect", "two\nlines"}, dir.path());
  EXPECT_EQ(run.status, 0);
  // Output is one line per file, so a newline inside a name must be written as \x0A or it would
  // look like a second entry.
  EXPECT_EQ(run.out, "two\\x0Alines: ASCII\n");
}

TEST_F(DetectCommand, StatusTellsUnknownAndUnreadableFiles) {
  const test::RunResult unknown = test::RunWenmap({"--detect", "noise", "letter.i"}, dir.path());
  EXPECT_EQ(unknown.status, 11);
  // An unknown file sets status 11 but does not end the run: the file after it is still named.
  EXPECT_EQ(Tenths(unknown.out), "noise: unknown\nletter.i: IBM5550 0.9#\n");
  const test::RunResult missing = test::RunWenmap({"--detect", "letter.i", "absent"}, dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Open input file absent error !"), std::string::npos) << missing.err;
  const test::RunResult help = test::RunWenmap({"--detect", "--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: ")) << help.out;
  const test::RunResult none = test::RunWenmap({"--detect"}, dir.path());
  EXPECT_EQ(none.status, 10);
  EXPECT_EQ(none.err, "wenmap: --detect: missing file operand\n");
}

TEST_F(DetectCommand, VerboseGivesTheEvidenceAndStandardInputIsRead) {
  const test::RunResult run = test::RunWenmap({"--detect", "-v", "-"}, dir.path(), "<letter.i");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Tenths(run.out).starts_with("-: IBM5550 0.9#\n  IBM5550: ")) << run.out;
  EXPECT_NE(run.out.find("\n  BIG5: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" invalid codes, 0 characters without a place, score "), std::string::npos);
}

TEST_F(DetectCommand, AutoConvertsInTheSetDetectedAndSaysWhich) {
  const std::string in = "cd " + test::Quote(dir.path().string()) + " && ";
  const std::string wenmap = test::Quote(WENMAP_EXE);
  struct Case {
    std::string input, command;
  };
  // Between them these cover the operand form and the option form, AUTO in any case, and input
  // from a file, a redirection and a pipe. A pipe cannot be rewound, so the bytes used for
  // detection must be kept for the conversion.
  const Case cases[] = {
      {"letter.i", in + wenmap + " -q auto letter.i U out.txt"},
      {"-", in + wenmap + " -q AUTO - U out.txt <letter.i"},
      {"-", in + "cat letter.i | " + wenmap + " -q Auto - U out.txt"},
      {"letter.i", in + wenmap + " -f AUTO -t U -o out.txt letter.i"},
      {"letter.i", in + wenmap + " --to-code=U -fauto --output out.txt -- letter.i"},
      {"-", in + wenmap + " --from-code=Auto -t U <letter.i >out.txt"},
  };
  for (const Case& c : cases) {
    const test::RunResult run = test::RunShell(c.command);
    EXPECT_EQ(run.status, 0) << c.command << "\n" << run.err;
    // The line naming the set appears even under -q, and on standard error, so it stays out of the
    // converted text in the last case.
    EXPECT_EQ(Tenths(run.err), "wenmap: " + c.input + ": read as IBM5550 (0.9#)\n")
        << c.command << "\n" << run.err;
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), kLetter) << c.command;
    // Removed so that a case which writes nothing cannot pass on the output of the case before.
    std::filesystem::remove(dir / "out.txt");
  }
}

TEST_F(DetectCommand, AutoStopsOnAnUnknownFileUnlessForced) {
  const test::RunResult stopped = test::RunWenmap({"-q", "AUTO", "noise", "U", "out.txt"}, dir.path());
  EXPECT_EQ(stopped.status, 11);
  EXPECT_TRUE(stopped.err.starts_with("wenmap: noise: code set unknown")) << stopped.err;
  // Detection comes before the output is opened, so a refusal leaves no empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
  const test::RunResult forced = test::RunWenmap({"-q", "--force", "AUTO", "noise", "U", "out.txt"}, dir.path());
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(forced.err.find(", forced)"), std::string::npos) << forced.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "out.txt"));
  // --force has meaning only with AUTO; beside a named set it is refused like any unknown option.
  const test::RunResult alone = test::RunWenmap({"-q", "--force", "B", "noise", "U", "out.txt"}, dir.path());
  EXPECT_EQ(alone.status, 10);
  EXPECT_NE(alone.err.find("wenmap: --force: unknown option"), std::string::npos) << alone.err;
  const test::RunResult two = test::RunWenmap({"-f", "AUTO", "-t", "U", "-o", "out.txt", "letter.i", "noise"}, dir.path());
  EXPECT_EQ(two.status, 10);
  EXPECT_EQ(two.err, "wenmap: AUTO: detects the code set of one input file only; name one file\n");
}

}  // namespace
}  // namespace wenmap
