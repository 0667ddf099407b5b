// NSC with protocol: plane choice, the telling values, and orders through the stream and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "framings/plain.h"
#include "framings/iso2022.h"
#include "codesets/cns_planes.h"
#include "codesets/nscp.h"
#include "engine/conversion.h"
#include "engine/registry.h"
#include "tests/test_support.h"

namespace wenmap {
namespace {

constexpr std::uint8_t SO = 0x0E, SI = 0x0F, ESC = 0x1B;

// SOplane2, SOplane6, SS3plane3 and SS3plane15 designate by this program's own finals ("1", "5",
// "2", ">"), which name the same planes; the others by registered finals: CNS 11643 planes 1 to
// 3 and 7, GB 2312 and ISO-IR-165.
enum class Shift {
  None, SO, SS2, SS3, LS2, LS3, SOplane2, SOplane6, SOcns1, SS2cns2, SOcns3, SOgb2312, SOisoIr165,
  SS3cns3, LS3cns7, SS3plane3, SS3plane15,
};

class Nscp : public testing::Test {
 protected:
  // The input state after `shift`, read from the start state.
  void Enter(Shift shift);

  InputShift in;
  OutputShift out;
};

// The bytes the writer makes of an order's code word from the start state.
std::string Written(Order order) {
  OutputShift out;
  return test::WriteAll(iso2022::Write, {nscp::FromOrder(order)}, out);
}

TEST_F(Nscp, TellingValuesFromTheStartState) {
  const struct {
    Order order;
    CodeWord word;
    std::string bytes;
  } values[] = {
      {-935, Bytes(SI, 0x41), "A"},
      {-10000, Bytes(SO, 0x21, 0x21), "\x0e!!"},
      {-6866, Bytes(SO, 0x42, 0x41), "\x0e" "BA"},
      {0, Bytes(SO, 0x44, 0x21), "\x0e" "D!"},
      {5400, Bytes(SO, 0x7D, 0x4B), "\x0e}K"},
      {5401, Bytes(0x4E, 0x21, 0x21), "\x1bN!!"},
      {13050, Bytes(0x4E, 0x72, 0x44), "\x1bNrD"},
      {14000, Bytes(0x4F, 0x21, 0x21, 14), "\x1bO!!"},
      {22835, Bytes(0x4F, 0x7E, 0x7E, 14), "\x1bO~~"},
      // CNS 11643 planes 3 to 7 by their scalar values, through G3 designated by the registered finals.
      {ScalarOrder(0x4E28), Bytes(0x4F, 0x21, 0x21, 3), "\x1b$+I\x1bO!!"},   // 3-2121
      {ScalarOrder(0x4416), Bytes(0x4F, 0x44, 0x21, 3), "\x1b$+I\x1bOD!"},   // 3-4421
      {ScalarOrder(0x20086), Bytes(0x4F, 0x21, 0x21, 4), "\x1b$+J\x1bO!!"},  // 4-2121
      {ScalarOrder(0x20055), Bytes(0x4F, 0x21, 0x21, 7), "\x1b$+M\x1bO!!"},  // 7-2121
      // No code for a scalar that planes 3 to 7 do not hold: plane 15's 1-2121, or é.
      {ScalarOrder(0x20002), CodeWord{}, ""},
      {ScalarOrder(0xE9), CodeWord{}, ""},
  };
  for (const auto& v : values) {
    EXPECT_EQ(nscp::FromOrder(v.order), v.word) << v.order;
    if (!v.word.zero()) {
      EXPECT_EQ(Written(v.order), v.bytes) << v.order;
    }
  }
}

// SI before a single byte and SO before a plane-1 code where the output is not already there;
// the single shifts leave it as it was.
TEST_F(Nscp, OutputShiftFollowsTheCodes) {
  const struct {
    Order order;
    std::string bytes;
    OutputShift::Locking after;
  } steps[] = {
      {0, "\x0e\x44\x21", OutputShift::SO}, {1, "\x44\x22", OutputShift::SO},
      {-935, "\x0f\x41", OutputShift::SI},   {5401, "\x1bN!!", OutputShift::SI},
      {-934, "\x42", OutputShift::SI},        {2, "\x0e\x44\x23", OutputShift::SO},
      {22835, "\x1bO~~", OutputShift::SO},    {13050, "\x1bNrD", OutputShift::SO},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(test::WriteAll(iso2022::Write, {nscp::FromOrder(step.order)}, out), step.bytes) << step.order;
    EXPECT_EQ(out, step.after) << step.order;
  }
  // The byte 0x00 ends a text and is no character of one: it has no code.
  EXPECT_TRUE(nscp::FromOrder(-1000).zero());
}

// Orders outside the five ranges still get bytes, by the plane-14 formula in 16-bit arithmetic;
// a wrapped row of zero ends the code after ESC O.
TEST_F(Nscp, StrayOrdersFollowTheFormulas) {
  const struct {
    Order order;
    std::string bytes;
  } cases[] = {
      {13051, std::string("\x1bO") + char{0x21 - 10} + char{0x21 - 9}},         // -949 = -10 * 94 - 9
      {22836, "\x1bO\x7f!"},                                                     // 8836 = 94 * 94
      {-32768, std::string("\x1bO") + char(0x21 + 199 - 256) + char{0x21 + 62}},  // wraps to 18768
      {76400, "\x1bO"},                                                           // wraps to -3136: row 0
      {-1, std::string("\x0e") + char(0x21 + 106 - 256) + char{0x21 + 35}},       // 9999 from the symbol row
  };
  for (const auto& c : cases) EXPECT_EQ(test::Hex(Written(c.order)), test::Hex(c.bytes)) << c.order;
}

// UTF-8 text into NSC with protocol, by the tables and by the general path: the characters of
// planes 3 to 7 go through G3, designated where it holds another plane, and leave SO as it was.
TEST_F(Nscp, UnicodeTextWithCharactersOfPlanes3To7) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"a\u4E28b\n", "a\x1b$+I\x1bO!!b\n"},
      {"\u4E00\u4E28\u4E00\n", "\x0e\x44\x21\x1b$+I\x1bO!!\x44\x21\x0f\n"},
      {"\U00020086\U00020086\u4E28\n", "\x1b$+J\x1bO!!\x1bO!!\x1b$+I\x1bO!!\n"},
  };
  for (const auto path : {Conversion::Path::Compiled, Conversion::Path::General}) {
    for (const auto& c : cases) {
      Conversion conversion(kUtf8, kNscProtocol, path);
      EXPECT_EQ(test::Hex(test::ConvertText(conversion, c.text)), test::Hex(c.written)) << test::Hex(c.text);
      EXPECT_EQ(conversion.unmapped().count, 0u) << test::Hex(c.text);
    }
  }
}

void Nscp::Enter(Shift shift) {
  in = InputShift{};
  const std::string prefix[] = {"",           "\x0e",          "\x1bN",         "\x1bO",         "\x1bn",
                                "\x1bo",       "\x1b$)1\x0e",    "\x1b$)5\x0e",    "\x1b$)G\x0e",    "\x1b$*H\x1bN",
                                "\x1b$)I\x0e", "\x1b$)A\x0e",    "\x1b$)E\x0e",    "\x1b$+I\x1bO",
                                "\x1b$+M\x1bo", "\x1b$+2\x1bO",    "\x1b$+>\x1bO"};
  // The prefix ends with a character so that the reader consumes all of it.
  const std::string text = prefix[static_cast<int>(shift)] + "\x0a";
  test::ReadAll(iso2022::Read, text, in);
}

TEST_F(Nscp, CodeToOrderByShiftState) {
  const struct {
    Shift shift;
    CodeWord code;
    Order order;
  } cases[] = {
      {Shift::None, Bytes(0x41), -935},        {Shift::SS2, Bytes(0x41), -935},
      {Shift::SO, Bytes(0x44, 0x21), 0},       {Shift::SO, Bytes(0x7D, 0x4B), 5400},
      {Shift::SO, Bytes(0x7D, 0x4C), -1},      {Shift::SO, Bytes(0x21, 0x21), -10000},
      {Shift::SO, Bytes(0x42, 0x41), -6866},   {Shift::SO, Bytes(0x42, 0x42), -1},
      {Shift::SO, Bytes(0x43, 0x21), -1},      {Shift::SO, Bytes(0x7E, 0x21), -1},
      {Shift::SO, Bytes(0x7E, 0x7E), -1},      {Shift::SS2, Bytes(0x21, 0x21), 5401},
      {Shift::SS2, Bytes(0x72, 0x44), 13050},  {Shift::SS2, Bytes(0x72, 0x45), -1},
      {Shift::SS2, Bytes(0x20, 0x21), -1},     {Shift::SS2, Bytes(0x21, 0x7F), -1},
      {Shift::SS3, Bytes(0x7E, 0x7E), 22835},  {Shift::SS3, Bytes(0x21, 0x21), 14000},
      {Shift::LS2, Bytes(0x21, 0x21), 5401},   {Shift::LS3, Bytes(0x21, 0x21), 14000},
      {Shift::SOplane2, Bytes(0x21, 0x21), 5401}, {Shift::SOplane6, Bytes(0x21, 0x21), ScalarOrder(0x2F802)},
      {Shift::None, Bytes(0x21, 0x21), -1},  // G0 is a one-byte set: plane 0
      {Shift::SOcns1, Bytes(0x44, 0x21), 0},   {Shift::SOcns1, Bytes(0x21, 0x21), -10000},
      {Shift::SS2cns2, Bytes(0x72, 0x44), 13050},
      // CNS 11643 planes 3 to 7 by their scalar values, in whichever set they stand; an empty
      // place is invalid, and plane 15, which the protocol has no designation of, is not read.
      {Shift::SOcns3, Bytes(0x44, 0x21), ScalarOrder(0x4416)},
      {Shift::SS3cns3, Bytes(0x21, 0x21), ScalarOrder(0x4E28)},
      {Shift::SS3plane3, Bytes(0x21, 0x21), ScalarOrder(0x4E28)},
      {Shift::LS3cns7, Bytes(0x21, 0x21), ScalarOrder(0x20055)},
      {Shift::SS3cns3, Bytes(0x72, 0x45), -1},                   {Shift::SS3cns3, Bytes(0x7E, 0x7E), -1},
      {Shift::SS3plane15, Bytes(0x21, 0x21), -1},
      // No character of GB 2312 or ISO-IR-165 is read as a CNS character.
      {Shift::SOgb2312, Bytes(0x44, 0x21), -1}, {Shift::SOgb2312, Bytes(0x21, 0x21), -1},
      {Shift::SOgb2312, Bytes(0x30, 0x21), -1}, {Shift::SOisoIr165, Bytes(0x44, 0x21), -1},
  };
  for (const auto& c : cases) {
    Enter(c.shift);
    EXPECT_EQ(nscp::ToOrder(c.code, in), c.order) << static_cast<int>(c.shift) << " " << std::hex << c.code.code();
  }
}

TEST_F(Nscp, SingleShiftEndsWithTheFirstConvertedPair) {
  const struct {
    CodeWord code;
    bool ends;
  } cases[] = {
      {Bytes(0x41), false},        // a single byte
      {Bytes(0x20, 0x21), false},  // a byte outside 0x21-0x7E
      {Bytes(0x21, 0x80), false},
      {Bytes(0x72, 0x45), true},   // converted, though to -1
      {Bytes(0x21, 0x21), true},
  };
  for (const auto& c : cases) {
    Enter(Shift::SS2);
    nscp::ToOrder(c.code, in);
    EXPECT_EQ(in.single, c.ends ? std::nullopt : std::optional(GSet::G2)) << std::hex << c.code.code();
  }
  Enter(Shift::SS3);
  nscp::ToOrder(Bytes(0x21, 0x21), in);
  EXPECT_EQ(in.single, std::nullopt);
}

// In SO, a single shift to a one-byte set gives plane 0.
TEST_F(Nscp, SingleShiftToAOneByteSet) {
  test::ReadAll(iso2022::Read, std::string("\x1b*B\x0e\x1bN", 6) + "\x41", in);
  EXPECT_EQ(in.designated[2], 0);
  EXPECT_EQ(nscp::ToOrder(Bytes(0x44, 0x21), in), kInvalid);
}

// Every order of the five ranges and every character of planes 3 to 7, in a shuffled sequence,
// written and read back from the start state. The single bytes 0x00, 0x0E, 0x0F and 0x1B are
// framing bytes and stay out.
TEST_F(Nscp, EveryOrderThroughTheStreamAndBack) {
  std::vector<Order> orders;
  auto add = [&](int first, int last) {
    for (int o = first; o <= last; ++o) orders.push_back(static_cast<Order>(o));
  };
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (byte != SO && byte != SI && byte != ESC) orders.push_back(SingleByteOrder(static_cast<std::uint8_t>(byte)));
  }
  add(-10000, -6866);
  add(0, 5400);
  add(5401, 13050);
  add(14000, 22835);
  // Every character of CNS 11643 planes 3 to 7, once.
  std::set<std::uint32_t> scalars;
  for (int plane = 3; plane <= 7; ++plane) {
    for (int row = 0x21; row <= 0x7E; ++row) {
      for (int cell = 0x21; cell <= 0x7E; ++cell) scalars.insert(cns::ScalarOfPlace(plane, row, cell));
    }
  }
  scalars.erase(0);
  for (std::uint32_t scalar : scalars) orders.push_back(ScalarOrder(scalar));
  std::mt19937 random(4);
  std::shuffle(orders.begin(), orders.end(), random);

  std::vector<CodeWord> words;
  for (Order order : orders) words.push_back(nscp::FromOrder(order));
  const std::string stream = test::WriteAll(iso2022::Write, words, out);

  InputCursor cursor{test::Data(stream), test::Data(stream) + stream.size()};
  std::vector<Order> back;
  while (!cursor.AtEnd()) back.push_back(nscp::ToOrder(iso2022::Read(cursor, in), in));
  EXPECT_EQ(back, orders);
}

}  // namespace
}  // namespace wenmap
