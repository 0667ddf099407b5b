// Round trip of every code set: a sequence of orders, each taken from the ranges in which the
// code set gives an order back, is written with its row's order-to-code routine and writer and
// read back with its reader and code-to-order routine, writing and reading both from the initial
// state; the orders must come back. The text written goes through the library's conversion from
// the set to itself as well, so that the conversion loops and tables meet every code the set
// has: each code must come back as one code, an ideograph as itself.
// The input is a sequence of 16-bit values; each picks one order of those ranges by its index.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framings/plain.h"
#include "framings/iso2022.h"
#include "engine/registry.h"
#include "fuzz/fuzz_support.h"
#include "tests/test_support.h"
#include "wenmap/wenmap.hpp"

namespace wenmap::fuzz {
namespace {

// Orders first ... last are written and read back as order + readShift.
struct OrderRange {
  Order first;
  Order last;
  Order readShift = 0;
};

using Ranges = std::vector<OrderRange>;

constexpr Order Single(int byte) { return static_cast<Order>(-1000 + byte); }

// Single bytes 0x01 ... 0x7F: a byte from 0x80 on is framed with the byte after it.
const OrderRange kAscii = {Single(0x01), Single(0x7F)};

// Per code set, in registry order. The zero byte ends a text everywhere; SO, SI and ESC are shift
// bytes in the framings that use them.
const auto kPromised = test::PerSet<Ranges>(
    Ranges{kAscii, {-10000, -9560}, {0, 13052}},                                 // BIG5
    Ranges{kAscii, {-10000, -8087}, {0, 13052}},                                 // IBM 5550
    Ranges{kAscii, {-10000, -6866}, {0, 13050}},                                 // NSC internal code
    Ranges{{Single(0x01), Single(0x8D)}, {Single(0x8F), Single(0xA0)},           // EUC: single up to 0xA0
           {-10000, -6866}, {0, 13050}},
    Ranges{kAscii, {-10000, -6866}, {0, 13050}},                                 // TCA
    Ranges{kAscii, {0, 7902}, {20000, 28489},                                    // telegraph code:
           {-2097, -1963, -7903}, {7903, 8037, -17903}},                         // symbols read as -10000 + k
    Ranges{{Single(0x01), Single(0x0D)}, {Single(0x10), Single(0xFF)},           // IBM host: symbols from
           {-10000, -8872}, {0, 13052}},                                         // rows 0x47 on are not read
    Ranges{{Single(0x01), Single(0x0D)}, {Single(0x10), Single(0x1A)}, {Single(0x1C), Single(0xFF)},
           {-10000, -6866}, {0, 13050}, {14000, 22835}},                         // NSC with protocol
    Ranges{kAscii, {0x80, 0xD7FF}, {0xE000, 0x10FFFF}},                         // UTF-8: every scalar value
    Ranges{kAscii, {0, 13052}},                                                 // BIG5-HKSCS: BIG5's characters
    Ranges{kAscii, {-10000, -9560}, {0, 13052}, {ScalarOrder(0x3041), ScalarOrder(0x3093)},  // BIG5-UAO: BIG5's,
           {ScalarOrder(0x30A1), ScalarOrder(0x30F6)}, {ScalarOrder(0x0410), ScalarOrder(0x044F)}});  // kana, Cyrillic

int Count(const OrderRange& range) { return range.last - range.first + 1; }

// The written order that `pick` selects, and the order it reads back as.
std::pair<Order, Order> Pick(const Ranges& ranges, std::uint16_t pick) {
  int total = 0;
  for (const OrderRange& range : ranges) total += Count(range);
  // A pick spreads over a set larger than its 16 bits.
  int index = total > 0x10000 ? static_cast<int>(std::int64_t{pick} * total >> 16) : pick % total;
  for (const OrderRange& range : ranges) {
    if (index < Count(range)) {
      const auto order = static_cast<Order>(range.first + index);
      return {order, static_cast<Order>(order + range.readShift)};
    }
    index -= Count(range);
  }
  Fail("pick");
}

void Mismatch(int codeSet, const std::vector<Order>& written, const std::vector<Order>& expected,
              const std::vector<Order>& read) {
  std::size_t i = 0;
  while (i < expected.size() && i < read.size() && expected[i] == read[i]) ++i;
  std::fprintf(stderr, "code set %d: %zu orders written, %zu read; first difference at %zu:", codeSet,
               expected.size(), read.size(), i);
  if (i < written.size()) std::fprintf(stderr, " written %d expected %d", written[i], expected[i]);
  if (i < read.size()) {
    std::fprintf(stderr, " read %d", read[i]);
  } else {
    std::fprintf(stderr, " read nothing");
  }
  std::fprintf(stderr, "\n");
  Fail("the orders come back unchanged");
}

// The orders of the codes of `length` bytes at `text`, read from the initial state.
std::vector<Order> ReadOrders(const CodeSet& row, const std::uint8_t* text, std::size_t length) {
  InputShift inShift;
  InputCursor cursor{text, text + length};
  std::vector<Order> read;
  while (!cursor.AtEnd() || inShift.heldCount != 0) {
    const CodeWord word = row.read(cursor, inShift);
    if (word.zero()) break;
    read.push_back(row.toOrder(word, inShift));
  }
  return read;
}

// The whole text through `converter`, a stream of its own.
std::string Whole(Converter& converter, std::string_view text) {
  converter.reset();
  std::string out;
  converter.convert(text, out, true);
  return out;
}

// A converter from each set to itself, made once: making one builds its tables.
Converter& ToItself(int codeSet) {
  static std::vector<Converter> converters = [] {
    std::vector<Converter> all;
    for (const CodeSet& row : kCodeSets) all.emplace_back(row.name, row.name);
    return all;
  }();
  return converters[static_cast<std::size_t>(codeSet)];
}

void RoundTrip(int codeSet, const std::uint16_t* picks, std::size_t count) {
  std::vector<Order> written, expected;
  for (std::size_t i = 0; i < count; ++i) {
    const auto [order, back] = Pick(kPromised[codeSet], picks[i]);
    written.push_back(order);
    expected.push_back(back);
  }

  const CodeSet& row = kCodeSets[codeSet];
  OutputShift outShift = OutputShift::SI;
  std::vector<std::uint8_t> stream(4 * count + 1);
  std::uint8_t* out = stream.data();
  for (Order order : written) {
    const CodeWord word = row.fromOrder(order, outShift);
    if (word.zero()) {
      std::fprintf(stderr, "code set %d, order %d\n", codeSet, order);
      Fail("every promised order has a code");
    }
    row.write(word, out, outShift);
  }
  // The written bytes in a buffer of their exact size.
  const auto length = static_cast<std::size_t>(out - stream.data());
  const auto text = std::make_unique<std::uint8_t[]>(length);
  std::copy(stream.data(), out, text.get());

  const std::vector<Order> read = ReadOrders(row, text.get(), length);
  if (read != expected) Mismatch(codeSet, written, expected, read);

  // Through the library: every code comes back as one code, an ideograph as itself, a symbol as
  // itself or as the one the set changes it into, which converts to itself again.
  const std::string_view bytes(reinterpret_cast<const char*>(text.get()), length);
  const std::string converted = Whole(ToItself(codeSet), bytes);
  const auto copy = std::make_unique<std::uint8_t[]>(converted.size());
  std::copy(converted.begin(), converted.end(), copy.get());
  const std::vector<Order> back = ReadOrders(row, copy.get(), converted.size());
  bool kept = back.size() == expected.size();
  for (std::size_t n = 0; kept && n < back.size(); ++n) kept = IsSymbolOrder(expected[n]) || back[n] == expected[n];
  if (!kept) Mismatch(codeSet, written, expected, back);
  // The text written code by code may end out of SI, which its conversion closes (IBM host with
  // SI SI, its writer's framing of the closing SI); from that closed text on, it is a fixed point.
  const std::string closed = has_shift_state(row.framing) ? Whole(ToItself(codeSet), converted) : converted;
  if (Whole(ToItself(codeSet), closed) != closed) {
    std::fprintf(stderr, "code set %d\n", codeSet);
    Fail("a text the conversion gives converts to itself", closed);
  }
}

}  // namespace
}  // namespace wenmap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint16_t> picks(size / 2);
  for (std::size_t i = 0; i < picks.size(); ++i) {
    picks[i] = static_cast<std::uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  for (int codeSet = 0; codeSet < wenmap::kCodeSetCount; ++codeSet) {
    if (wenmap::fuzz::Selected(codeSet)) wenmap::fuzz::RoundTrip(codeSet, picks.data(), picks.size());
  }
  return 0;
}
