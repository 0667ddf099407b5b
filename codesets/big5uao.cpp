// BIG5-UAO: Big5's areas as BIG5, the other codes 8140 ... FEFE as the characters Ruby reads them as.
#include "codesets/big5uao.h"

#include "codesets/big5.h"
#include "core/sorted_table.h"

namespace wenmap {

namespace {

// The entry of the code written for `scalar`, or nullptr.
const big5uao::ScalarCode* EntryOf(std::uint32_t scalar) {
  return FindSorted<&big5uao::ScalarCode::scalar>(big5uao::kCodeOfScalar, scalar);
}

}  // namespace

CodeWord big5uao::FromOrder(Order order) {
  if (!IsScalarOrder(order)) return big5::FromOrder(order);
  const ScalarCode* entry = EntryOf(ScalarOfScalarOrder(order));
  if (entry == nullptr) return CodeWord{};
  return Bytes(static_cast<std::uint8_t>(entry->code >> 8), static_cast<std::uint8_t>(entry->code));
}

Order big5uao::OrderOfScalar(std::uint32_t scalar) {
  return EntryOf(scalar) != nullptr ? ScalarOrder(scalar) : kInvalid;
}

Order big5uao::ToOrder(CodeWord code) {
  const Order order = big5::AreaOrder(code);
  const std::uint8_t lead = code.Byte[0];
  if (order != kInvalid || lead < kFirstLead || lead > 0xFE || !big5::kRow.IsSecondByte(code.Byte[1])) return order;
  return ScalarOrder(kScalarOfCode[static_cast<std::size_t>(big5::kRow.Position(kFirstLead, code))]);
}

}  // namespace wenmap
