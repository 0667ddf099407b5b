// Code-set registry and the line conversion routine.
#pragma once

#include <array>

#include "engine/codeword.h"

namespace wenmap {

inline constexpr int kCodeSets = 8;  // in the order of the letters "BINETLHP"

enum CodeSetNo : std::int16_t {
  kBig5 = 0,
  kIbm5550 = 1,
  kNscInternal = 2,
  kEuc = 3,
  kTca = 4,
  kTelegraph = 5,
  kIbmHost = 6,
  kNscProtocol = 7,
};

extern const std::array<Reader, kCodeSets> GetCode;
extern const std::array<Writer, kCodeSets> PutCode;
extern const std::array<CodeToOrder, kCodeSets> Seq;
extern const std::array<OrderToCode, kCodeSets> Code;
extern const std::array<std::array<OrderTransform, kCodeSets>, kCodeSets> Transform;

// Code-set numbers of the current call of Alter (read by the telegraph transforms).
extern std::int16_t InNo;
extern std::int16_t OutNo;

Order IDent(Order order);

bool Registered(std::int16_t codeSetNo);

// What the output receives for an order its code set cannot encode: the image of the first symbol.
CodeWord Substitute(std::int16_t outNo);

// Converts the zero-terminated InString into OutString, which must hold 4 * strlen(InString) + 2
// bytes. Returns 0, or -1 (line copied unchanged) when a code-set number is not registered.
std::int16_t Alter(const std::uint8_t* InString, std::uint8_t* OutString, std::int16_t InCodeNo,
                   std::int16_t OutCodeNo);

// Room Alter needs for the conversion of a text of `length` bytes: a reader returns at most one
// code per byte it consumes (held escape bytes included), a writer stores at most four bytes per
// code, and the line may end with one SI and the terminating zero.
constexpr std::size_t AlterRoom(std::size_t length) { return 4 * length + 2; }

}  // namespace wenmap
