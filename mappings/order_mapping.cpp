// The mapping of orders between code sets.
#include "mappings/order_mapping.h"

#include "codesets/peer_codes.h"
#include "codesets/utf8.h"
#include "mappings/ibm_nsc.h"
#include "mappings/tca_tel.h"
#include "mappings/unicode.h"

namespace wenmap {

namespace {

// The NSC family's symbols, through which Unicode input reaches the other families.
constexpr MappingSide kNscSymbols = {Family::Nsc, nsc::SymbolKey, nsc::SymbolOrder, &kNscPeers};
// Unicode input, as which a scalar order reaches a legacy set; as an output side, UTF-8's symbols.
constexpr MappingSide kUnicodeInput = {Family::Unicode, nsc::SymbolKey, utf8::SymbolOrder, &kNoPeers};

// The code point that UTF-8 output writes for a symbol or character of the NSC family.
Order ScalarOfNscFamily(Order nsc) {
  return IsSymbolOrder(nsc) ? MapSymbol(kNscSymbols, kUnicodeInput, nsc).order : NscToUnicode(nsc);
}

// Whether the output set takes a scalar value as a character of its own: it holds it, and the
// NSC order that UTF-8 input reads it as (`nsc`) is not that very code point (none, or the
// canonical equivalent of a compatibility ideograph).
bool TakesOwnCharacter(const MappingSide& out, Order scalar, Order nsc) {
  if (out.holdsScalar == nullptr || !out.holdsScalar(static_cast<std::uint32_t>(scalar))) return false;
  return nsc == kNoNscCounterpart || ScalarOfNscFamily(nsc) != scalar;
}

// The output set's character of a scalar value, as UTF-8 input reads it; -10000 where it has none.
Order CharacterOfScalar(const MappingSide& out, std::uint32_t scalar) {
  if (scalar == 0 || out.family == Family::Unicode) return kFirstSymbol;
  const Order nsc = UnicodeToNsc(static_cast<Order>(scalar));
  if (TakesOwnCharacter(out, static_cast<Order>(scalar), nsc)) return ScalarOrder(scalar);
  return nsc >= 0 ? TransformOf(Family::Nsc, out.family)(nsc) : kFirstSymbol;
}

// A character without a counterpart by the families: the output set's own table of scalar orders
// may hold it. Where it does not, Pair::Encode writes the set's symbol 0, as for kFirstSymbol.
MappedOrder ByOwnTable(const MappingSide& out, Order scalar) {
  if (out.family == Family::Unicode || scalar <= 0 || scalar > kLastScalar) return {kFirstSymbol, Mapped::Unmapped};
  return {ScalarOrder(static_cast<std::uint32_t>(scalar)), Mapped::Kept};
}

}  // namespace

Order Identity(Order order) { return order; }

Order IbmToTelegraph(Order order) { return TcaToTelegraph(IbmToNsc(order)); }
Order TelegraphToIbm(Order order) { return NscToIbm(TelegraphToTca(order)); }
Order IbmToUnicode(Order order) { return NscToUnicode(IbmToNsc(order)); }
Order TelegraphToUnicode(Order order) { return NscToUnicode(TelegraphToTca(order)); }

OrderTransform TransformOf(Family in, Family out) {
  if (in == out) return Identity;
  if (out == Family::Unicode) {
    return in == Family::Ibm ? IbmToUnicode : in == Family::Nsc ? NscToUnicode : TelegraphToUnicode;
  }
  switch (in) {
    case Family::Ibm:
      return out == Family::Nsc ? IbmToNsc : IbmToTelegraph;
    case Family::Nsc:
      return out == Family::Ibm ? NscToIbm : TcaToTelegraph;
    case Family::Telegraph:
      return out == Family::Ibm ? TelegraphToIbm : TelegraphToTca;
    case Family::Unicode:
      return TransformOf(Family::Nsc, out);
  }
  return Identity;
}

MappedSymbol MapSymbol(const MappingSide& in, const MappingSide& out, Order order) {
  const int s = IsSymbolOrder(order) ? order - kFirstSymbol : 0;
  int key = in.symbolKey(s);
  const std::uint32_t scalar = in.peers->ScalarOfSymbol(s);
  if (out.family == Family::Unicode && scalar != 0) return {static_cast<Order>(scalar), false};
  const Order same = out.peers->OrderOfScalar(scalar);
  if (same != kInvalid) return {same, false};
  // The keys of IBM symbols without a common index reach Unicode only; the others take them as 0.
  if (key >= kCommonSymbols && out.family != Family::Unicode) key = 0;
  const Order positional = out.symbolOrder(key);
  return {positional, key == 0 ? s != 0 : positional == kFirstSymbol};
}

MappedOrder MapOrder(const MappingSide& in, const MappingSide& out, Order order) {
  if (order == kInvalid) return {kFirstSymbol, Mapped::Invalid};
  if (IsSingleByteOrder(order)) return {order, Mapped::Kept};
  if (in.family != Family::Unicode && IsScalarOrder(order)) {
    const std::uint32_t scalar = ScalarOfScalarOrder(order);
    MappedOrder mapped = out.family == Family::Unicode ? MappedOrder{static_cast<Order>(scalar), Mapped::Kept}
                                                       : MapOrder(kUnicodeInput, out, static_cast<Order>(scalar));
    // Read from a user-defined code.
    if (IsPrivateUse(scalar) && mapped.how == Mapped::Kept) mapped.how = Mapped::PrivateUse;
    return mapped;
  }
  const bool fromUnicode = in.family == Family::Unicode && out.family != Family::Unicode;
  const MappingSide& symbolsIn = fromUnicode ? kNscSymbols : in;
  const Order input = order;
  if (fromUnicode) {
    const Order scalar = input;
    if (out.writesScalar != nullptr && out.writesScalar(static_cast<std::uint32_t>(scalar))) {
      return {ScalarOrder(static_cast<std::uint32_t>(scalar)), Mapped::Kept};
    }
    order = UnicodeToNsc(scalar);
    if (TakesOwnCharacter(out, scalar, order)) return {ScalarOrder(static_cast<std::uint32_t>(scalar)), Mapped::Kept};
    // A scalar that the NSC numbering reads as another character (a compatibility ideograph, a
    // variant): the output set's own character of it, where it has one beyond the families.
    if (order >= 0 && out.peers->orderBeyond != nullptr && NscToUnicode(order) != scalar) {
      const Order own = out.peers->orderBeyond(static_cast<std::uint32_t>(scalar));
      if (own != kInvalid) return {own, Mapped::Kept};
    }
    // A scalar that no character has: the output set's symbol, or character, of the same
    // character by its peer.
    if (order < 0) {
      const Order same = out.peers->OrderOfScalar(static_cast<std::uint32_t>(scalar));
      if (same != kInvalid) return {same, Mapped::Kept};
    }
    // No family holds it: the output set's own table of scalar orders may.
    // Private use: for the output set's user-defined code, where it has one.
    if (order == kNoNscCounterpart) {
      const auto value = static_cast<std::uint32_t>(scalar);
      return {ScalarOrder(value), IsPrivateUse(value) ? Mapped::PrivateUse : Mapped::Kept};
    }
  }
  if (IsSymbolOrder(order)) {
    const MappedSymbol symbol = MapSymbol(symbolsIn, out, order);
    if (!symbol.lost) return {symbol.order, Mapped::Kept};
    // A symbol that its peer reads as a character (an ideograph of the BIG5 extension) becomes the
    // output set's character.
    const std::uint32_t peer = symbolsIn.peers->ScalarOfSymbol(order - kFirstSymbol);
    const Order character = CharacterOfScalar(out, peer);
    if (character != kFirstSymbol) return {character, Mapped::Kept};
    if (symbol.order == kFirstSymbol) return ByOwnTable(out, fromUnicode ? input : static_cast<Order>(peer));
    return {symbol.order, Mapped::Unmapped};
  }
  if (out.family == Family::Unicode) {
    const std::uint32_t peer = in.peers->ScalarOfCharacter(order);
    if (peer != 0) return {static_cast<Order>(peer), Mapped::Kept};
  }
  const Order mapped = TransformOf(in.family, out.family)(order);
  if (mapped != kFirstSymbol) return {mapped, Mapped::Kept};
  // A character without a counterpart in the output family: the output set's symbol, or
  // character, of the same character by its peer.
  const Family numbering = in.family == Family::Unicode ? Family::Nsc : in.family;
  const Order character = TransformOf(numbering, Family::Unicode)(order);
  const Order same = out.peers->OrderOfScalar(static_cast<std::uint32_t>(character));
  if (same != kInvalid) return {same, Mapped::Kept};
  return ByOwnTable(out, fromUnicode ? input : character);
}

}  // namespace wenmap
