// The characters of the symbols by their peers' tables, and the way back.
#include "mappings/symbol_peers.h"

#include "core/sorted_table.h"

namespace wenmap {

// Finds the Unicode value of a code set's symbol or listed character, and the order of a value, in
// tables the spans only borrow. With this object's empty tables the lookups answer 0 or kInvalid.
const SymbolPeers kNoPeers = {{}, {}};

std::uint32_t SymbolPeers::ScalarOfSymbol(int s) const {
  const auto index = static_cast<std::size_t>(s);
  return s >= 0 && index < scalarOfSymbol.size() ? scalarOfSymbol[index] : 0;
}

std::uint32_t SymbolPeers::ScalarOfCharacter(Order order) const {
  for (const PeerCharacter& character : characters) {
    if (character.order == order) return character.scalar;
  }
  return 0;
}

Order SymbolPeers::OrderOfScalar(std::uint32_t scalar) const {
  if (scalar == 0) return kInvalid;
  // The search needs symbolOfScalar sorted by scalar. A symbol wins over a listed character, and
  // both over orderBeyond.
  if (const PeerSymbol* found = FindSorted<&PeerSymbol::scalar>(symbolOfScalar, scalar)) return kFirstSymbol + found->symbol;
  for (const PeerCharacter& character : characters) {
    if (character.scalar == scalar) return character.order;
  }
  return orderBeyond != nullptr ? orderBeyond(scalar) : kInvalid;
}

}  // namespace wenmap
