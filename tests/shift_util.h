// Helpers shared by the tests of the shift-state framings and their code sets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "codec/codeword.h"
#include "codec/gp_byte.h"
#include "codec/gp_esc.h"
#include "driver/alter.h"

namespace wenmap::test {

inline const std::uint8_t* Data(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.c_str()); }

// Every code a reader gives for `text`, as Alter would call it, up to the end-of-text answer.
inline std::vector<CodeWord> ReadAll(Reader reader, const std::string& text) {
  InStr = Data(text);
  EndStr = InStr + text.size();
  std::vector<CodeWord> codes;
  while (InStr < EndStr || Ctrl_cnt != 0) {
    const CodeWord code = reader(&InStr);
    if (code.zero()) break;
    codes.push_back(code);
  }
  return codes;
}

// The bytes a writer stores for `codes`, in order.
inline std::string WriteAll(Writer writer, const std::vector<CodeWord>& codes) {
  std::string out(4 * codes.size(), '\0');
  auto* begin = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint8_t* end = begin;
  for (const CodeWord& code : codes) writer(code, &end);
  out.resize(static_cast<std::size_t>(end - begin));
  return out;
}

// One call of Alter on a text without zero bytes, into a buffer of exactly the room it promises.
inline std::string AlterOnce(const std::string& text, std::int16_t in, std::int16_t out) {
  std::vector<std::uint8_t> buffer(AlterRoom(text.size()));
  if (Alter(Data(text), buffer.data(), in, out) != 0) return "<not registered>";
  return std::string(reinterpret_cast<const char*>(buffer.data()));
}

}  // namespace wenmap::test
