// Code-set registry and the line conversion routine.
#include "engine/alter.h"

#include <cstring>
#include <utility>

#include "codesets/big5.h"
#include "codesets/euc.h"
#include "framings/gp_byte.h"
#include "framings/gp_esc.h"
#include "framings/gp_siso.h"
#include "codesets/ibm5550.h"
#include "mappings/ibm_nsc.h"
#include "codesets/ibmhost.h"
#include "codesets/nsc.h"
#include "codesets/nscp.h"
#include "codesets/tca.h"
#include "mappings/tca_tel.h"
#include "codesets/tel.h"
#include "mappings/symbol.h"

namespace wenmap {

std::int16_t InNo = 0;
std::int16_t OutNo = 0;

Order IDent(Order order) { return order; }

const std::array<Reader, kCodeSets> GetCode = {Get2Byte, Get2Byte, Get2Byte, Get4Byte,
                                               Get2Byte, Get2Byte, GetSISO,  GetESC};
const std::array<Writer, kCodeSets> PutCode = {Put2Byte, Put2Byte, Put2Byte, Put4Byte,
                                               Put2Byte, Put2Byte, PutSISO,  PutESC};
const std::array<CodeToOrder, kCodeSets> Seq = {BIG5ordr, IBMorder, NSCorder, EUCorder,
                                                TCAorder, TELorder, IBMHordr, NSCPordr};
const std::array<OrderToCode, kCodeSets> Code = {BIG5code, IBMcode, NSCcode,  EUCcode,
                                                 TCAcode,  TELcode, IBMHcode, NSCPcode};

namespace {
// Rows: input set; columns: output set, both in the order B I N E T L H P.
constexpr OrderTransform I_ = IDent;
constexpr OrderTransform IN = IBM2NSC;
constexpr OrderTransform NI = NSC2IBM;
constexpr OrderTransform TT = TCA2TEL;
constexpr OrderTransform LT = TEL2TCA;
}  // namespace

const std::array<std::array<OrderTransform, kCodeSets>, kCodeSets> Transform = {{
    {I_, I_, IN, IN, IN, TT, I_, IN},  // B
    {I_, I_, IN, IN, IN, TT, I_, IN},  // I
    {NI, NI, I_, I_, I_, TT, NI, I_},  // N
    {NI, NI, I_, I_, I_, TT, NI, I_},  // E
    {NI, NI, I_, I_, I_, TT, NI, I_},  // T
    {LT, LT, LT, LT, LT, I_, LT, LT},  // L
    {I_, I_, IN, IN, IN, TT, I_, IN},  // H
    {NI, NI, I_, I_, I_, TT, NI, I_},  // P
}};

bool Registered(std::int16_t codeSetNo) {
  return codeSetNo >= 0 && codeSetNo < kCodeSets && GetCode[codeSetNo] != nullptr;
}

CodeWord Substitute(std::int16_t outNo) { return Code[outNo](SymblTab(kNscInternal, outNo, kFirstSymbol)); }

namespace {

bool IsSymbolOrder(Order order) { return order >= -10000 && order <= -6866; }

// The output set's order for the character the input set gave `order`.
template <std::int16_t In, std::int16_t Out>
Order MapOrder(Order order) {
  if (order == kInvalid) return kFirstSymbol;
  if (order >= -1000 && order <= -744) return order;  // single byte
  if (IsSymbolOrder(order)) return SymblTab(In, Out, order);
  return Transform[In][Out](order);
}

// The output code of one input code: its order, mapped into the output set and encoded there,
// or the output set's substitute where it has no code (never a zero byte).
template <std::int16_t In, std::int16_t Out>
CodeWord ConvertCode(CodeWord InId) {
  const CodeWord OutId = Code[Out](MapOrder<In, Out>(Seq[In](InId)));
  return OutId.zero() ? Substitute(Out) : OutId;
}

// Pairs whose code-to-order and order-to-code routines keep no state: NSC with protocol reads its
// plane from the input shift state and keeps the output shift state in its order-to-code routine.
constexpr bool StatelessPair(std::int16_t in, std::int16_t out) { return in != kNscProtocol && out != kNscProtocol; }

// For a stateless pair, the output code of every one- or two-byte input code, worked out the first
// time the code is met. An entry still zero has not been worked out: no output code is zero.
template <std::int16_t In, std::int16_t Out>
std::array<CodeWord, 1 << 16> KnownCodes{};

template <std::int16_t In, std::int16_t Out>
CodeWord RememberedCode(CodeWord InId) {
  if (InId.Byte[2] != 0 || InId.Byte[3] != 0) return ConvertCode<In, Out>(InId);  // EUC four-byte codes
  CodeWord& known = KnownCodes<In, Out>[InId.Byte[0] << 8 | InId.Byte[1]];
  if (known.zero()) known = ConvertCode<In, Out>(InId);
  return known;
}

// The conversion of one text from set In to set Out. An instance per pair has the pair's routines
// at fixed addresses, so they are called directly and can be inlined.
template <std::int16_t In, std::int16_t Out>
[[gnu::flatten]] void AlterPair(const std::uint8_t* InString, std::uint8_t* OutString) {
  InNo = In;
  OutNo = Out;
  EndStr = InString + std::strlen(reinterpret_cast<const char*>(InString));
  std::uint8_t* out = OutString;
  // The cursor stays in a local for the loop, which lets it live in a register; the readers
  // advance it through their argument as they would InStr, and InStr gets it at the end.
  const std::uint8_t* cursor = InString;

  // Held bytes of an unrecognised escape sequence are given back before the text ends; only the
  // escape-sequence reader holds any.
  const std::uint8_t* const end = EndStr;
  while (cursor < end || (In == kNscProtocol && Ctrl_cnt != 0)) {
    const CodeWord InId = GetCode[In](&cursor);
    if (InId.zero()) break;  // the text ended after shift bytes, before any character
    if constexpr (StatelessPair(In, Out)) {
      PutCode[Out](RememberedCode<In, Out>(InId), &out);
    } else {
      PutCode[Out](ConvertCode<In, Out>(InId), &out);
    }
  }
  InStr = cursor;
  if ((Out == kIbmHost || Out == kNscProtocol) && SIf == FlagOff) {
    PutCode[Out](Bytes(kSI), &out);
    // The output now stands in SI, so its next double-byte code opens with SO again.
    SIf1 = FlagOn;
    SOf1 = FlagOff;
  }
  *out = 0;
}

using PairRoutine = void (*)(const std::uint8_t* InString, std::uint8_t* OutString);

// AlterPair for every pair, indexed by input set * kCodeSets + output set.
template <std::size_t... Pair>
constexpr std::array<PairRoutine, sizeof...(Pair)> MakeAlterPairs(std::index_sequence<Pair...>) {
  return {AlterPair<Pair / kCodeSets, Pair % kCodeSets>...};
}
constexpr auto kAlterPairs = MakeAlterPairs(std::make_index_sequence<kCodeSets * kCodeSets>{});

}  // namespace

std::int16_t Alter(const std::uint8_t* InString, std::uint8_t* OutString, std::int16_t InCodeNo,
                   std::int16_t OutCodeNo) {
  Ctrl = CodeWord{};
  if (!Registered(InCodeNo) || !Registered(OutCodeNo)) {
    std::strcpy(reinterpret_cast<char*>(OutString), reinterpret_cast<const char*>(InString));
    return -1;
  }
  kAlterPairs[InCodeNo * kCodeSets + OutCodeNo](InString, OutString);
  return 0;
}

}  // namespace wenmap
