// The column reformatter.
#include "cli/columns.h"

namespace wenmap::cli {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void ConvertText(Conversion& conversion, std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + Conversion::Room(text.size()));
  auto* const begin = reinterpret_cast<std::uint8_t*>(out.data()) + start;
  const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint8_t* end = conversion.ConvertText(in, in + text.size(), begin);
  out.resize(start + static_cast<std::size_t>(end - begin));
}

// Fills or cuts a converted column to its output width; a column too wide is reported first.
void ColumnReformatter::Fit(std::string& column, std::uint64_t lineNumber, std::size_t c) const {
  const auto width = static_cast<std::size_t>(layout_[c].output);
  if (column.size() <= width) {
    column.resize(width, ' ');
    return;
  }
  if (notices_ != nullptr) {
    std::fprintf(notices_, "Line %llu Column %zu = %zu is over output size.\n",
                 static_cast<unsigned long long>(lineNumber), c + 1, column.size());
    // The column may hold zero bytes: written by length.
    std::fputc('=', notices_);
    std::fwrite(column.data(), 1, column.size(), notices_);
    std::fputs("=\n", notices_);
  }
  std::size_t cut = width;
  while (utf8Output_ && cut > 0 && IsUtf8Continuation(column[cut])) --cut;
  column.resize(cut);
  column.resize(width, ' ');
}

void ColumnReformatter::Reformat(Conversion& conversion, std::string_view line, std::uint64_t lineNumber,
                                 std::string& out) {
  out.clear();
  std::size_t start = 0;  // of column c: the sum of the input widths before it
  for (std::size_t c = 0; c < layout_.size(); ++c) {
    const auto width = static_cast<std::size_t>(layout_[c].input);
    field_.clear();
    if (start < line.size()) field_.assign(line.substr(start, width));
    start += width;
    column_.clear();
    ConvertText(conversion, field_, column_);
    Fit(column_, lineNumber, c);
    out += column_;
  }
  if (out.empty() || out.back() != '\n') out.push_back('\n');
}

}  // namespace wenmap::cli
