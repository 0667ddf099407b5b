// The character that each code set's peer converter gives each of the set's symbols, and the way
// back: a symbol goes to the symbol of another set that stands for the same character.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/codeword.h"

namespace wenmap {

struct PeerSymbol {
  std::uint32_t scalar;
  std::int16_t symbol;
};

// A character whose peer value is not the one of its place in the common order.
struct PeerCharacter {
  Order order;
  std::uint32_t scalar;
};

struct SymbolPeers {
  std::span<const std::uint32_t> scalarOfSymbol;  // 0: the peer gives the symbol no character
  std::span<const PeerSymbol> symbolOfScalar;     // by scalar
  std::span<const PeerCharacter> characters = {};
  // The order of a character the set holds beyond its symbols and families, kInvalid for none.
  Order (*orderBeyond)(std::uint32_t scalar) = nullptr;

  // The scalar value the peer gives symbol s, or character `order`; 0 where it gives none.
  std::uint32_t ScalarOfSymbol(int s) const;
  std::uint32_t ScalarOfCharacter(Order order) const;
  // The order of the set's symbol, or character, that the peer gives `scalar`, else orderBeyond's;
  // kInvalid for none.
  Order OrderOfScalar(std::uint32_t scalar) const;
};

// Generated from the peers' tables (mappings/symbol_peers_tab.cpp): glibc's BIG5 for BIG5, its
// EUC-TW for the NSC family, the JDK's x-IBM948 for IBM 5550, glibc's IBM937 for IBM host.
extern const SymbolPeers kBig5Peers;
extern const SymbolPeers kNscPeers;
extern const SymbolPeers kIbm5550Peers;
extern const SymbolPeers kIbmHostPeers;
// For the sets without a peer table (telegraph code, UTF-8): no symbol has a character.
extern const SymbolPeers kNoPeers;

}  // namespace wenmap
