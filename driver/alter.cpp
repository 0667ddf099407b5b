// Code-set registry and the line conversion routine.
#include "driver/alter.h"

#include <cstring>

#include "codec/big5.h"
#include "codec/euc.h"
#include "codec/gp_byte.h"
#include "codec/gp_esc.h"
#include "codec/gp_siso.h"
#include "codec/ibm5550.h"
#include "codec/ibm_nsc.h"
#include "codec/ibmhost.h"
#include "codec/nsc.h"
#include "codec/nscp.h"
#include "codec/tca.h"
#include "codec/tca_tel.h"
#include "codec/tel.h"
#include "driver/symbol.h"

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
Order MapOrder(Order order) {
  if (order == kInvalid) return kFirstSymbol;
  if (order >= -1000 && order <= -744) return order;  // single byte
  if (IsSymbolOrder(order)) return SymblTab(InNo, OutNo, order);
  return Transform[InNo][OutNo](order);
}

}  // namespace

std::int16_t Alter(const std::uint8_t* InString, std::uint8_t* OutString, std::int16_t InCodeNo,
                   std::int16_t OutCodeNo) {
  Ctrl = CodeWord{};
  if (!Registered(InCodeNo) || !Registered(OutCodeNo)) {
    std::strcpy(reinterpret_cast<char*>(OutString), reinterpret_cast<const char*>(InString));
    return -1;
  }
  InNo = InCodeNo;
  OutNo = OutCodeNo;
  InStr = InString;
  EndStr = InString + std::strlen(reinterpret_cast<const char*>(InString));
  std::uint8_t* out = OutString;

  // Held bytes of an unrecognised escape sequence are given back before the text ends.
  while (InStr < EndStr || Ctrl_cnt != 0) {
    const CodeWord InId = GetCode[InNo](&InStr);
    if (InId.zero()) break;  // the text ended after shift bytes, before any character
    const Order InNumber = Seq[InNo](InId);
    CodeWord OutId = Code[OutNo](MapOrder(InNumber));
    if (OutId.zero()) OutId = Substitute(OutNo);  // never end the line with a zero byte
    PutCode[OutNo](OutId, &out);
  }
  if ((OutNo == kIbmHost || OutNo == kNscProtocol) && SIf == FlagOff) {
    PutCode[OutNo](Bytes(kSI), &out);
    // The output now stands in SI, so its next double-byte code opens with SO again.
    SIf1 = FlagOn;
    SOf1 = FlagOff;
  }
  *out = 0;
  return 0;
}

}  // namespace wenmap
