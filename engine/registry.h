// The code sets the engine knows, one row each, and the mappings derived from their rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "codesets/big5.h"
#include "codesets/big5hkscs.h"
#include "codesets/big5uao.h"
#include "codesets/euc.h"
#include "codesets/ibm5550.h"
#include "codesets/ibmhost.h"
#include "codesets/nsc.h"
#include "codesets/nscp.h"
#include "codesets/tca.h"
#include "codesets/tel.h"
#include "codesets/utf8.h"
#include "core/codeword.h"
#include "wenmap/framing.hpp"
#include "framings/euc.h"
#include "framings/plain.h"
#include "framings/iso2022.h"
#include "framings/siso.h"
#include "framings/utf8.h"
#include "mappings/big5uao_peers.h"
#include "mappings/ibm_nsc.h"
#include "mappings/order_mapping.h"
#include "mappings/symbol.h"
#include "mappings/symbol_peers.h"
#include "mappings/tca_tel.h"
#include "mappings/unicode.h"

namespace wenmap {

// The routines of a row, all with the state arguments of the stateful ones.
using Reader = CodeWord (*)(InputCursor& in, InputShift& shift);
using Writer = void (*)(CodeWord word, std::uint8_t*& out, OutputShift& shift);
using CodeToOrder = Order (*)(CodeWord code, InputShift& shift);
using OrderToCode = CodeWord (*)(Order order, OutputShift& shift);

struct CodeSet {
  char letter;        // on the command line, either case, optionally followed by E or A
  const char* name;   // its name on the command line and in the library, any case: "TELEGRAPH"
  const char* alias;  // another accepted name ("TEL"), or nullptr
  // Further names it answers to, any case, shown in no menu; empty entries at the end.
  std::array<std::string_view, 8> moreNames = {};
  const char* codec;  // its Python codec's name after "wenmap-", or nullptr for none
  Framing framing;
  const char* title;  // in messages: "characters without a counterpart in telegraph code"
  const char* about;  // what its files hold, one line for the list of code sets
  Family family;
  Reader read;
  Writer write;
  CodeToOrder toOrder;
  OrderToCode fromOrder;
  SymbolKeyStep symbolKey;
  SymbolOrderStep symbolOrder;
  CodeWord substitute;          // the output for a code that has no counterpart
  // The characters its peer converter gives its symbols.
  const SymbolPeers* peers = &kNoPeers;
  // The scalar values it holds as characters of its own (scalar orders); nullptr for none.
  HoldsScalarStep holdsScalar = nullptr;
  // Output that ends a text standing out of SI with an SI; the routines of a set without it
  // neither read nor change the output shift state.
  bool closesWithSI = false;
  bool statefulReader = false;  // its reader keeps shift state from byte to byte
  bool statefulOrder = false;   // its code-to-order routine reads that shift state
  // Runs of codes that the compiled path reads without the reader: those of the escape framing's
  // steady states (SteadyCodeAt), or those between SO and SI (siso::CodeLength).
  enum class Runs : std::uint8_t { None, Escape, SoSi } runs = Runs::None;
  // The later bytes below 0x80 that its layout has: those the SO/SI reader takes, and for the
  // plain reader those that can make a code with a lead byte.
  LaterBytes laterBytes = {};
  // The characters it writes by its own table of scalar orders, before any family's mapping.
  bool (*writesScalar)(std::uint32_t scalar) = nullptr;
  // For output that writes a letter and a mark after it as one code: whether a code is such a
  // letter alone, and the code of the two, from the letter's code and the order of the next
  // character (the zero CodeWord where they have none).
  bool (*takesMark)(CodeWord code) = nullptr;
  CodeWord (*withMark)(CodeWord letter, Order mark) = nullptr;

  // What the mapping of orders needs of it.
  constexpr MappingSide mapping() const { return {family, symbolKey, symbolOrder, peers, holdsScalar, writesScalar}; }
};

namespace registry_detail {

// The stateless routines in the row signatures.
template <CodeWord (*F)(InputCursor&)>
CodeWord PlainReader(InputCursor& in, InputShift&) {
  return F(in);
}
template <void (*F)(CodeWord, std::uint8_t*&)>
void PlainWriter(CodeWord word, std::uint8_t*& out, OutputShift&) {
  F(word, out);
}
template <Order (*F)(CodeWord)>
Order PlainOrder(CodeWord code, InputShift&) {
  return F(code);
}
template <CodeWord (*F)(Order)>
CodeWord PlainCode(Order order, OutputShift&) {
  return F(order);
}

// The plain reader of a set whose two-byte codes start with kLeads and which kToOrder reads.
template <LeadBytes kLeads, Order (*kToOrder)(CodeWord)>
inline constexpr Reader kPlainReader = PlainReader<plain::Read<kLeads, kToOrder>>;

}  // namespace registry_detail

// Indices into kCodeSets.
enum CodeSetNo : std::int16_t {
  kBig5,
  kIbm5550,
  kNscInternal,
  kEuc,
  kTca,
  kTelegraph,
  kIbmHost,
  kNscProtocol,
  kUtf8,
  kBig5Hkscs,
  kBig5Uao,
};

inline constexpr int kCodeSetCount = 11;

inline constexpr std::array<CodeSet, kCodeSetCount> kCodeSets = [] {
  using namespace registry_detail;
  constexpr Writer put2 = PlainWriter<plain::Write>;
  return std::array<CodeSet, kCodeSetCount>{{
      {.letter = 'B', .name = "BIG5", .alias = nullptr, .moreNames = {"BIG-5", "CP950"}, .codec = "big5", .framing = Framing::plain, .title = "BIG5",
       .about = "Big5, the code of Traditional Chinese text in Taiwan and Hong Kong", .family = Family::Ibm,
       .read = kPlainReader<big5::kLeadBytes, big5::ToOrder>, .write = put2, .toOrder = PlainOrder<big5::ToOrder>,
       .fromOrder = PlainCode<big5::FromOrder>, .symbolKey = big5::SymbolKey, .symbolOrder = big5::SymbolOrder,
       .substitute = Bytes(0xA1, 0x40), .peers = &kBig5Peers, .laterBytes = big5::kLaterBytes},
      {.letter = 'I', .name = "IBM5550", .alias = "IBM-5550", .moreNames = {"IBM948", "CP948"}, .codec = "ibm5550", .framing = Framing::plain, .title = "IBM 5550",
       .about = "the double-byte code of the IBM 5550 personal computers", .family = Family::Ibm,
       .read = kPlainReader<ibm5550::kLeadBytes, ibm5550::ToOrder>, .write = put2, .toOrder = PlainOrder<ibm5550::ToOrder>,
       .fromOrder = PlainCode<ibm5550::FromOrder>, .symbolKey = ibm5550::SymbolKey,
       .symbolOrder = ibm5550::SymbolOrder, .substitute = Bytes(0x81, 0x40), .peers = &kIbm5550Peers,
       .laterBytes = ibm5550::kLaterBytes},
      {.letter = 'N', .name = "NSC", .alias = nullptr, .codec = "nsc", .framing = Framing::plain, .title = "NSC internal code",
       .about = "CNS 11643 planes 1 and 2 in two bytes, plane 2 with a low second byte", .family = Family::Nsc,
       .read = kPlainReader<nsc::kLeadBytes, nsc::ToOrder>, .write = put2, .toOrder = PlainOrder<nsc::ToOrder>,
       .fromOrder = PlainCode<nsc::FromOrder>, .symbolKey = nsc::SymbolKey, .symbolOrder = nsc::SymbolOrder,
       .substitute = Bytes(0xA1, 0xA1), .peers = &kNscPeers, .laterBytes = nsc::kLaterBytes},
      {.letter = 'E', .name = "EUC-TW", .alias = "EUC", .moreNames = {"EUCTW"}, .codec = "euc", .framing = Framing::euc, .title = "EUC",
       .about = "EUC-TW: CNS 11643 plane 1 in two bytes, planes 2-7 and 15 as 0x8E 0xA2 ... 0xAF row cell", .family = Family::Nsc,
       .read = PlainReader<euc::Read>, .write = PlainWriter<euc::Write>, .toOrder = PlainOrder<euc::ToOrder>,
       .fromOrder = PlainCode<euc::FromOrder>, .symbolKey = nsc::SymbolKey, .symbolOrder = nsc::SymbolOrder,
       .substitute = Bytes(0xA1, 0xA1), .peers = &kNscPeers, .holdsScalar = euc::HoldsScalar},
      {.letter = 'T', .name = "TCA", .alias = nullptr, .codec = "tca", .framing = Framing::plain, .title = "TCA",
       .about = "the two-byte code of TCA, CNS 11643 characters in rows of 188 cells", .family = Family::Nsc,
       .read = kPlainReader<tca::kLeadBytes, tca::ToOrder>, .write = put2, .toOrder = PlainOrder<tca::ToOrder>,
       .fromOrder = PlainCode<tca::FromOrder>, .symbolKey = nsc::SymbolKey, .symbolOrder = nsc::SymbolOrder,
       .substitute = Bytes(0x81, 0x30), .peers = &kNscPeers, .laterBytes = tca::kLaterBytes},
      {.letter = 'L', .name = "TELEGRAPH", .alias = "TEL", .codec = "telegraph", .framing = Framing::plain, .title = "telegraph code",
       .about = "Chinese telegraph code: four-digit numbers carried as two-byte codes",
       .family = Family::Telegraph, .read = kPlainReader<telegraph::kLeadBytes, telegraph::ToOrder>, .write = put2,
       .toOrder = PlainOrder<telegraph::ToOrder>,
       .fromOrder = PlainCode<telegraph::FromOrder>, .symbolKey = telegraph::SymbolKey, .symbolOrder = telegraph::SymbolOrder,
       .substitute = Bytes(0xF5, 0xD1), .laterBytes = telegraph::kLaterBytes},
      {.letter = 'H', .name = "IBMHOST", .alias = "IBM-HOST", .moreNames = {"IBM937", "CP937"}, .codec = "ibmhost", .framing = Framing::so_si, .title = "IBM host",
       .about = "IBM host double-byte code: runs opened by SO (0x0E) and closed by SI (0x0F)",
       .family = Family::Ibm, .read = siso::Read<ibmhost::kLaterBytes>, .write = siso::Write,
       .toOrder = PlainOrder<ibmhost::ToOrder>,
       .fromOrder = PlainCode<ibmhost::FromOrder>, .symbolKey = ibmhost::SymbolKey, .symbolOrder = ibmhost::SymbolOrder,
       .substitute = Bytes(0x40, 0x40), .peers = &kIbmHostPeers, .closesWithSI = true, .statefulReader = true,
       .runs = CodeSet::Runs::SoSi, .laterBytes = ibmhost::kLaterBytes},
      {.letter = 'P', .name = "NSCP", .alias = nullptr, .moreNames = {"ISO-2022-CN"}, .codec = "nscp", .framing = Framing::iso2022, .title = "NSC with protocol",
       .about = "NSC with protocol: CNS 11643 in a seven-bit ISO/IEC 2022 stream", .family = Family::Nsc,
       .read = iso2022::Read, .write = iso2022::Write, .toOrder = nscp::ToOrder, .fromOrder = PlainCode<nscp::FromOrder>,
       .symbolKey = nsc::SymbolKey, .symbolOrder = nsc::SymbolOrder, .substitute = Bytes(kSO, 0x21, 0x21),
       .peers = &kNscPeers, .closesWithSI = true, .statefulReader = true, .statefulOrder = true, .runs = CodeSet::Runs::Escape},
      // Its input reaches the other families through the NSC numbering (UnicodeToNsc), and with it
      // the NSC symbol step.
      {.letter = 'U', .name = "UTF-8", .alias = "UTF8", .codec = nullptr, .framing = Framing::utf8, .title = "UTF-8", .about = "Unicode in UTF-8",
       .family = Family::Unicode, .read = PlainReader<utf8::Read>, .write = PlainWriter<utf8::Write>,
       .toOrder = PlainOrder<utf8::ToOrder>, .fromOrder = PlainCode<utf8::FromOrder>, .symbolKey = nsc::SymbolKey,
       .symbolOrder = utf8::SymbolOrder, .substitute = kReplacementCharacter},
      // BIG5's characters as BIG5's orders, the others as scalar orders.
      {.letter = 'K', .name = "BIG5-HKSCS", .alias = "HKSCS", .moreNames = {"BIG5HKSCS"}, .codec = "big5hkscs", .framing = Framing::plain,
       .title = "BIG5-HKSCS", .about = "Big5 with the Hong Kong Supplementary Character Set (HKSCS-2008)", .family = Family::Ibm,
       .read = kPlainReader<big5::kLeadBytes, big5hkscs::ToOrder>, .write = put2, .toOrder = PlainOrder<big5hkscs::ToOrder>,
       .fromOrder = PlainCode<big5hkscs::FromOrder>, .symbolKey = big5::SymbolKey, .symbolOrder = big5::SymbolOrder,
       .substitute = Bytes(0xA1, 0x40), .peers = &kBig5Peers, .laterBytes = big5::kLaterBytes,
       .writesScalar = big5hkscs::WritesScalar, .takesMark = big5hkscs::TakesMark, .withMark = big5hkscs::WithMark},
      // Big5's areas are BIG5's characters; its extension's reach the other sets by scalar value.
      {.letter = 'O', .name = "BIG5-UAO", .alias = "UAO", .codec = "big5uao", .framing = Framing::plain, .title = "BIG5-UAO",
       .about = "Big5 with Unicode-at-on's extension (Simplified Chinese, kana), as Taiwan's PTT boards write it",
       .family = Family::Ibm, .read = kPlainReader<big5::kLeadBytes, big5uao::ToOrder>, .write = put2, .toOrder = PlainOrder<big5uao::ToOrder>,
       .fromOrder = PlainCode<big5uao::FromOrder>, .symbolKey = big5::SymbolKey, .symbolOrder = big5::SymbolOrder,
       .substitute = Bytes(0xA1, 0x40), .peers = &kBig5UaoPeers, .laterBytes = big5::kLaterBytes},
  }};
}();

static_assert(kBig5Uao + 1 == kCodeSetCount, "every code set has a CodeSetNo");
static_assert(kCodeSets[kBig5].letter == 'B' && kCodeSets[kIbm5550].letter == 'I' &&
              kCodeSets[kNscInternal].letter == 'N' && kCodeSets[kEuc].letter == 'E' &&
              kCodeSets[kTca].letter == 'T' && kCodeSets[kTelegraph].letter == 'L' &&
              kCodeSets[kIbmHost].letter == 'H' && kCodeSets[kNscProtocol].letter == 'P' &&
              kCodeSets[kUtf8].letter == 'U' && kCodeSets[kBig5Hkscs].letter == 'K' && kCodeSets[kBig5Uao].letter == 'O');

// The letters of the code sets in registry order.
inline constexpr std::array<char, kCodeSets.size() + 1> kCodeLetters = [] {
  std::array<char, kCodeSets.size() + 1> letters{};
  for (std::size_t n = 0; n < kCodeSets.size(); ++n) letters[n] = kCodeSets[n].letter;
  return letters;
}();

namespace registry_detail {

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

constexpr bool SameNameAnyCase(std::string_view a, const char* b) {
  if (b == nullptr || a.size() != std::string_view(b).size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != b[i]) return false;
  }
  return true;
}

}  // namespace registry_detail

// Code-set number of a name as the command line and the library take it: a set's letter, alone
// or followed by E or A, or one of its names, in any case; -1 for anything else.
constexpr int CodeSetOfName(std::string_view name) {
  using registry_detail::UpperAscii;
  const bool letterForm = name.size() == 1 || (name.size() == 2 && (UpperAscii(name[1]) == 'E' || UpperAscii(name[1]) == 'A'));
  for (int n = 0; n < kCodeSetCount; ++n) {
    const CodeSet& set = kCodeSets[n];
    if (letterForm && UpperAscii(name[0]) == set.letter) return n;
    if (registry_detail::SameNameAnyCase(name, set.name) || registry_detail::SameNameAnyCase(name, set.alias)) return n;
    for (std::string_view more : set.moreNames) {
      if (!more.empty() && registry_detail::SameNameAnyCase(name, more.data())) return n;
    }
  }
  return -1;
}

}  // namespace wenmap
