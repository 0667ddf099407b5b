// Lists every symbol code of BIG5, IBM 5550, EUC and IBM host with its symbol key, one a line
// ("B A140 0"), for tools/gen_unicode_tab.py, which joins the codes with the charmaps and charsets
// that name their characters. Built with the project as the target list_symbol_keys.
#include <cstdio>

#include "codec/big5.h"
#include "codec/euc.h"
#include "codec/ibm5550.h"
#include "codec/ibmhost.h"
#include "driver/alter.h"
#include "mappings/unicode.h"

namespace {

using namespace wenmap;

void List(char letter, std::int16_t codeSetNo, int symbols, OrderToCode code) {
  for (int s = 0; s < symbols; ++s) {
    const CodeWord word = code(static_cast<Order>(kFirstSymbol + s));
    std::printf("%c ", letter);
    for (int i = 0; i < 4 && word.Byte[i] != 0; ++i) std::printf("%02X", word.Byte[i]);
    std::printf(" %d\n", UnicodeSymbolKey(codeSetNo, s));
  }
}

}  // namespace

int main() {
  List('B', kBig5, 441, BIG5code);
  List('I', kIbm5550, kIbm5550Symbols, IBMcode);
  List('E', kEuc, kCommonIndices, EUCcode);
  List('H', kIbmHost, kIbmHostSymbolsRead, IBMHcode);
  return 0;
}
