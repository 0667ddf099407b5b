// The transforms composed from the families' routines, and the symbol mapping through the rows.
#include "engine/registry.h"

namespace wenmap {

Order Identity(Order order) { return order; }

Order IbmToTelegraph(Order order) { return TcaToTelegraph(IbmToNsc(order)); }
Order TelegraphToIbm(Order order) { return NscToIbm(TelegraphToTca(order)); }
Order IbmToUnicode(Order order) { return NscToUnicode(IbmToNsc(order)); }
Order TelegraphToUnicode(Order order) { return NscToUnicode(TelegraphToTca(order)); }

Order CarrySymbol(int in, int out, Order order) {
  return MapSymbol(kCodeSets[in], kCodeSets[out], order).order;
}

}  // namespace wenmap
