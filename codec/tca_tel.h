// Telegraph transforms: between TCA orders and telegraph numbers, and the telegraph symbols.
#pragma once

#include "codec/codeword.h"

namespace wenmap {

Order TCA2TEL(Order order);
Order TEL2TCA(Order order);

// Telegraph steps of the symbol mapping: telegraph symbol s to its common index, and a common
// index to a telegraph order.
int TelegraphSymbolKey(int s);
Order TelegraphSymbolOrder(int key);

}  // namespace wenmap
