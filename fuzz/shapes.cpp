// Long inputs of the shapes that strain a stream.
#include "fuzz/shapes.h"

#include <array>
#include <cstdint>

namespace wenmap::fuzz {
namespace {

constexpr char kSO = 0x0E, kSI = 0x0F, kESC = 0x1B;

// Hands out the material's bytes in turn, each carried into [low, high].
class Material {
 public:
  explicit Material(std::string_view bytes) : bytes_(bytes.empty() ? std::string_view("\x4C\x41", 2) : bytes) {}
  char Next(unsigned low, unsigned high) {
    const auto byte = static_cast<std::uint8_t>(bytes_[at_++ % bytes_.size()]);
    return static_cast<char>(low + byte % (high - low + 1));
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// What the framing reads as the two bytes of a pair in double-byte mode.
struct PairRange {
  unsigned low, high;
};
PairRange PairRangeOf(Framing framing) {
  return framing == Framing::iso2022 ? PairRange{0x21, 0x7E} : PairRange{0x41, 0xFE};
}

void AddPairs(std::string& out, Material& material, PairRange range, std::size_t pairs) {
  for (std::size_t n = 0; n < pairs; ++n) {
    out += material.Next(range.low, range.high);
    out += material.Next(range.low, range.high);
  }
}

void AddAscii(std::string& out, Material& material, std::size_t bytes) {
  for (std::size_t n = 0; n < bytes; ++n) out += material.Next(0x20, 0x7E);
}

// The escape sequences of the seven-bit framing that change its state, and SO and SI.
constexpr std::array<std::string_view, 8> kEscapes = {
    "\x1B$)G",  // plane 1 into G1
    "\x1B$)H",  // plane 2 into G1
    "\x1B$*H",  // plane 2 into G2
    "\x1B$+I",  // plane 3 into G3
    "\x1B$+=",  // plane 14 into G3, as a run starts
    "\x1B(B",   // ASCII into G0
    "\x0E",     // SO
    "\x0F",     // SI
};

// One step of the dense shape: a shift (or, in the seven-bit framing, an escape or a single shift
// with its pair), then a pair or an ASCII byte or two.
void AddDenseStep(std::string& out, Framing framing, Material& material, Seeds& seeds) {
  const PairRange range = PairRangeOf(framing);
  if (framing == Framing::iso2022) {
    const unsigned pick = seeds.Next(kEscapes.size() + 2);
    if (pick < kEscapes.size()) {
      out += kEscapes[pick];
    } else {
      out += kESC;
      out += pick == kEscapes.size() ? 'N' : 'O';  // a single shift of G2 or G3
      AddPairs(out, material, range, 1);
      return;
    }
  } else {
    out += seeds.Next(2) == 0 ? kSO : kSI;
  }
  if (seeds.Next(2) == 0) {
    AddPairs(out, material, range, 1);
  } else {
    AddAscii(out, material, 1 + seeds.Next(2));
  }
}

}  // namespace

std::string ShapedInput(Shape shape, Framing framing, std::string_view material, std::size_t length, Seeds& seeds) {
  Material bytes(material);
  const PairRange range = PairRangeOf(framing);
  std::string out;
  out.reserve(length + 32);
  if (shape == Shape::oneShift) out += kSO;
  while (out.size() < length) {
    switch (shape) {
      case Shape::repeated:
        out += bytes.Next(0x00, 0xFF);
        break;
      case Shape::shortRuns:
        out += kSO;
        AddPairs(out, bytes, range, 1 + seeds.Next(3));
        out += kSI;
        AddAscii(out, bytes, 1 + seeds.Next(4));
        break;
      case Shape::oneShift:
        AddPairs(out, bytes, range, 1 + seeds.Next(64));
        break;
      case Shape::denseShifts:
        AddDenseStep(out, framing, bytes, seeds);
        break;
    }
  }
  out.resize(length);
  return out;
}

}  // namespace wenmap::fuzz
