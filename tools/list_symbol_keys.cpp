// Lists every symbol code of BIG5, IBM 5550, EUC and IBM host with its symbol key, one a line
// ("B A140 0"), for tools/gen_unicode_tab.py, which joins the codes with the charmaps and charsets
// that name their characters. Built with the project as the target list_symbol_keys.
#include <cstdio>

#include "engine/registry.h"

namespace {

using namespace wenmap;

void List(int codeSetNo, int symbols) {
  const CodeSet& set = kCodeSets[codeSetNo];
  OutputShift shift;
  for (int s = 0; s < symbols; ++s) {
    const CodeWord word = set.fromOrder(kFirstSymbol + s, shift);
    std::printf("%c ", set.letter);
    for (int i = 0; i < 4 && word.Byte[i] != 0; ++i) std::printf("%02X", word.Byte[i]);
    std::printf(" %d\n", set.symbolKey(s));
  }
}

}  // namespace

int main() {
  List(kBig5, 441);
  List(kIbm5550, kIbm5550Symbols);
  List(kEuc, kCommonSymbols);
  List(kIbmHost, kIbmHostSymbolsRead);
  return 0;
}
