// The mapping of an order of one code set into the numbering of another: single bytes, symbols
// and characters, by the families, the symbol steps and the peer tables of the two sets.
#pragma once

#include <cstdint>

#include "core/codeword.h"
#include "mappings/symbol.h"
#include "mappings/symbol_peers.h"

namespace wenmap {

// Code sets whose orders share one numbering; the transform between two sets follows from theirs.
enum class Family { Ibm, Nsc, Telegraph, Unicode };

using SymbolKeyStep = int (*)(int symbol);    // the set's symbol number to the common key
using SymbolOrderStep = Order (*)(int key);  // the common key to the set's order
using OrderTransform = Order (*)(Order order);
using HoldsScalarStep = bool (*)(std::uint32_t scalar);

// What the mapping needs of a code set.
struct MappingSide {
  Family family;
  SymbolKeyStep symbolKey;
  SymbolOrderStep symbolOrder;
  const SymbolPeers* peers;  // the characters its peer converter gives its symbols
  // The scalar values it holds as characters of its own, as scalar orders; nullptr for none.
  HoldsScalarStep holdsScalar = nullptr;
  // Characters that its own table writes, as scalar orders, before any family's mapping of them.
  bool (*writesScalar)(std::uint32_t scalar) = nullptr;
};

Order Identity(Order order);
// Telegraph numbers are reached through TCA's numbering, scalar values through the NSC numbering.
Order IbmToTelegraph(Order order);
Order TelegraphToIbm(Order order);
Order IbmToUnicode(Order order);
Order TelegraphToUnicode(Order order);

// The transform of orders from family `in` into family `out`. Unicode input is first put into the
// NSC numbering by UnicodeToNsc (see MapOrder), so it takes the NSC family's transforms.
OrderTransform TransformOf(Family in, Family out);

constexpr bool IsSymbolOrder(Order order) { return order >= kFirstSymbol && order < kFirstSymbol + kCommonSymbols; }

// A symbol carried from one set to another: the output set's order, and whether it got none.
struct MappedSymbol {
  Order order;
  bool lost;
};

// Carries the symbol `order` of input set `in` into the numbering of output set `out`; an order
// outside the symbols counts as symbol 0. A symbol to which its peer gives a character goes to the
// output set's symbol that its peer gives the same character, in Unicode to that character; the
// others, and those the output set's peer lacks, go through the common key to the symbol of the
// same place.
MappedSymbol MapSymbol(const MappingSide& in, const MappingSide& out, Order order);

// What became of an order: kept, an invalid code, a character without a counterpart, or a
// user-defined character kept as a private-use character.
enum class Mapped : std::uint8_t { Kept, Invalid, Unmapped, PrivateUse };

struct MappedOrder {
  Order order;  // in the output set's numbering; -10000 for an invalid code
  Mapped how;
};

// The output set's order for the character that input set `in` gave `order` (kInvalid for an
// invalid code). Characters that the output family lacks go to the output set's symbol or
// character of the same character by its peer; a symbol that its peer reads as a character goes to
// the output set's character, or its own character of that scalar value. Unicode input reaches the
// other families through the NSC numbering; a scalar value that no family holds, and a scalar
// order of the input set, go to a legacy set as the scalar order, which its order-to-code routine
// places or not. A scalar value that the output set holds as its own character, and the NSC
// family only as another code point of the same character, stays that scalar order.
MappedOrder MapOrder(const MappingSide& in, const MappingSide& out, Order order);

}  // namespace wenmap
