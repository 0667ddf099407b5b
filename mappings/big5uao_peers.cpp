// BIG5-UAO's peer table: BIG5's, with the duplicates C94A and DDFC read as Ruby's Big5-UAO (and
// glibc's BIG5) reads them, the compatibility ideographs U+FA0C and U+FA0D, and the extension's
// characters, so that a symbol of another set reaches the extension's character.
#include "mappings/big5uao_peers.h"

#include "codesets/big5uao.h"

namespace wenmap {

namespace {

constexpr PeerCharacter kUaoCharacters[] = {
    {4731, 0x5F5D},  // C255, as BIG5's peer reads it
    {5411, 0xFA0C},  // C94A
    {8695, 0xFA0D},  // DDFC
};

}  // namespace

// kBig5Peers is constant-initialised, so its spans are there before this object is made.
const SymbolPeers kBig5UaoPeers = {kBig5Peers.scalarOfSymbol, kBig5Peers.symbolOfScalar, kUaoCharacters,
                                   big5uao::OrderOfScalar};

}  // namespace wenmap
