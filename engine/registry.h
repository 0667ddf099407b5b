// The code sets the engine knows, one row each, and the mappings derived from their rows.
#pragma once

#include <array>
#include <cstdint>

#include "codesets/big5.h"
#include "codesets/euc.h"
#include "codesets/ibm5550.h"
#include "codesets/ibmhost.h"
#include "codesets/nsc.h"
#include "codesets/nscp.h"
#include "codesets/tca.h"
#include "codesets/tel.h"
#include "codesets/utf8.h"
#include "engine/codeword.h"
#include "framings/gp_byte.h"
#include "framings/gp_esc.h"
#include "framings/gp_siso.h"
#include "framings/utf8.h"
#include "mappings/ibm_nsc.h"
#include "mappings/symbol.h"
#include "mappings/tca_tel.h"
#include "mappings/unicode.h"

namespace wenmap {

// Code sets whose orders share one numbering; the transform between two sets follows from theirs.
enum class Family { Ibm, Nsc, Telegraph, Unicode };

// The routines of a row, all with the state arguments of the stateful ones.
using Reader = CodeWord (*)(InputCursor& in, InputShift& shift);
using Writer = void (*)(CodeWord word, std::uint8_t*& out, OutputShift& shift);
using CodeToOrder = Order (*)(CodeWord code, InputShift& shift);
using OrderToCode = CodeWord (*)(Order order, OutputShift& shift);
using SymbolKeyStep = int (*)(int symbol);    // the set's symbol number to the common key
using SymbolOrderStep = Order (*)(int key);  // the common key to the set's order
using OrderTransform = Order (*)(Order order);

struct CodeSet {
  char letter;       // on the command line
  const char* name;  // in messages: "characters without a counterpart in telegraph code"
  Family family;
  Reader read;
  Writer write;
  CodeToOrder order;
  OrderToCode code;
  SymbolKeyStep symbolKey;
  SymbolOrderStep symbolOrder;
  CodeWord substitute;  // the output for a code that has no counterpart: the first symbol
  bool closesWithSI;    // output that ends a text standing out of SI with an SI
  bool statefulReader;  // its reader keeps shift state from byte to byte
  bool statefulOrder;   // its code-to-order routine reads that shift state
  // Runs of codes that the compiled path reads without the reader: those of the escape framing's
  // steady states (SteadyCodeAt), or those between SO and SI (SisoCodeLength).
  enum class Runs : std::uint8_t { None, Escape, SoSi } runs = Runs::None;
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
};

inline constexpr std::array<CodeSet, 9> kCodeSets = [] {
  using namespace registry_detail;
  constexpr Reader get2 = PlainReader<Get2Byte>;
  constexpr Writer put2 = PlainWriter<Put2Byte>;
  return std::array<CodeSet, 9>{{
      {'B', "BIG5", Family::Ibm, get2, put2, PlainOrder<BIG5ordr>, PlainCode<BIG5code>, CommonOfBig5, Big5Symbol,
       Bytes(0xA1, 0x40), false, false, false},
      {'I', "IBM 5550", Family::Ibm, get2, put2, PlainOrder<IBMorder>, PlainCode<IBMcode>, Ibm5550SymbolKey, Ibm5550Symbol,
       Bytes(0x81, 0x40), false, false, false},
      {'N', "NSC internal code", Family::Nsc, get2, put2, PlainOrder<NSCorder>, PlainCode<NSCcode>, CommonOfNsc, NscSymbol, Bytes(0xA1, 0xA1),
       false, false, false},
      {'E', "EUC", Family::Nsc, PlainReader<Get4Byte>, PlainWriter<Put4Byte>, PlainOrder<EUCorder>, PlainCode<EUCcode>, CommonOfNsc,
       NscSymbol, Bytes(0xA1, 0xA1), false, false, false},
      {'T', "TCA", Family::Nsc, get2, put2, PlainOrder<TCAorder>, PlainCode<TCAcode>, CommonOfNsc, NscSymbol, Bytes(0x81, 0x30),
       false, false, false},
      {'L', "telegraph code", Family::Telegraph, get2, put2, PlainOrder<TELorder>, PlainCode<TELcode>, TelegraphSymbolKey,
       TelegraphSymbolOrder, Bytes(0xF5, 0xD1), false, false, false},
      {'H', "IBM host", Family::Ibm, GetSISO, PutSISO, PlainOrder<IBMHordr>, PlainCode<IBMHcode>, IbmHostSymbolKey, IbmHostSymbol,
       Bytes(0x40, 0x40), true, true, false, CodeSet::Runs::SoSi},
      {'P', "NSC with protocol", Family::Nsc, GetESC, PlainWriter<PutESC>, NSCPordr, NSCPcode, CommonOfNsc, NscSymbol,
       Bytes(kSO, 0x21, 0x21), true, true, true, CodeSet::Runs::Escape},
      // Its input reaches the other families through the NSC numbering (UnicodeToNsc), and with it
      // the NSC symbol step.
      {'U', "UTF-8", Family::Unicode, PlainReader<GetUTF8>, PlainWriter<PutUTF8>, PlainOrder<UTF8order>, PlainCode<UTF8code>,
       CommonOfNsc, UnicodeSymbolOrder, kReplacementCharacter, false, false, false},
  }};
}();

inline constexpr int kCodeSetCount = static_cast<int>(kCodeSets.size());

// The letters of the code sets in registry order.
inline constexpr std::array<char, kCodeSets.size() + 1> kCodeLetters = [] {
  std::array<char, kCodeSets.size() + 1> letters{};
  for (std::size_t n = 0; n < kCodeSets.size(); ++n) letters[n] = kCodeSets[n].letter;
  return letters;
}();

// Code-set number of a letter, -1 when no set has it.
constexpr int CodeSetOfLetter(char letter) {
  for (int n = 0; n < kCodeSetCount; ++n) {
    if (kCodeSets[n].letter == letter) return n;
  }
  return -1;
}

Order IDent(Order order);
// Telegraph numbers are reached through TCA's numbering, scalar values through the NSC numbering.
Order IbmToTelegraph(Order order);
Order TelegraphToIbm(Order order);
Order IbmToUnicode(Order order);
Order TelegraphToUnicode(Order order);

// The transform of orders from family `in` into family `out`. Unicode input is first put into the
// NSC numbering by UnicodeToNsc (see Pair), so it takes the NSC family's transforms.
constexpr OrderTransform TransformOf(Family in, Family out) {
  if (in == out) return IDent;
  if (out == Family::Unicode) {
    return in == Family::Ibm ? IbmToUnicode : in == Family::Nsc ? NscToUnicode : TelegraphToUnicode;
  }
  switch (in) {
    case Family::Ibm:
      return out == Family::Nsc ? IBM2NSC : IbmToTelegraph;
    case Family::Nsc:
      return out == Family::Ibm ? NSC2IBM : TCA2TEL;
    case Family::Telegraph:
      return out == Family::Ibm ? TelegraphToIbm : TEL2TCA;
    case Family::Unicode:
      return TransformOf(Family::Nsc, out);
  }
  return IDent;
}

constexpr bool IsSymbolOrder(Order order) { return order >= kFirstSymbol && order < kFirstSymbol + kCommonSymbols; }

// A symbol carried from one set to another: the common key of the input symbol, and the order the
// output set has for that key.
struct MappedSymbol {
  int key;
  Order order;
};

// Carries the symbol `order` of input set `in` into the numbering of output set `out`; an order
// outside the symbols counts as symbol 0.
inline MappedSymbol MapSymbol(const CodeSet& in, const CodeSet& out, Order order) {
  const int s = IsSymbolOrder(order) ? order - kFirstSymbol : 0;
  int key = in.symbolKey(s);
  // The keys of IBM symbols without a common index reach Unicode only; the others take them as 0.
  if (key >= kCommonSymbols && out.family != Family::Unicode) key = 0;
  return {key, out.symbolOrder(key)};
}

// The symbol mapping by code-set numbers.
Order SymblTab(int InCodeNo, int OutCodeNo, Order order);

}  // namespace wenmap
