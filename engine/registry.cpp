// The transforms composed from the families' routines, and the symbol mapping through the rows.
#include "engine/registry.h"

namespace wenmap {

Order IDent(Order order) { return order; }

Order IbmToTelegraph(Order order) { return TCA2TEL(IBM2NSC(order)); }
Order TelegraphToIbm(Order order) { return NSC2IBM(TEL2TCA(order)); }
Order IbmToUnicode(Order order) { return NscToUnicode(IBM2NSC(order)); }
Order TelegraphToUnicode(Order order) { return NscToUnicode(TEL2TCA(order)); }

Order SymblTab(int InCodeNo, int OutCodeNo, Order order) {
  return MapSymbol(kCodeSets[InCodeNo], kCodeSets[OutCodeNo], order).order;
}

}  // namespace wenmap
