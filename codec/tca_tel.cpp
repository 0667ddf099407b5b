// Telegraph transforms: between TCA orders and telegraph numbers, and the telegraph symbols.
#include "codec/tca_tel.h"

namespace wenmap {

// Placeholder until this code set is implemented.
Order TCA2TEL(Order) { return kFirstSymbol; }
Order TEL2TCA(Order) { return kFirstSymbol; }
int TelegraphSymbolKey(int) { return 0; }
Order TelegraphSymbolOrder(int) { return kFirstSymbol; }

}  // namespace wenmap
