// The characters that Ruby's Big5-UAO gives BIG5-UAO's symbols and Big5 characters.
#pragma once

#include "mappings/symbol_peers.h"

namespace wenmap {

extern const SymbolPeers kBig5UaoPeers;

}  // namespace wenmap
