// The column reformatter.
#include "cli/columns.h"

namespace wenmap::cli {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t ColumnReformatter::Reach() const {
  std::size_t reach = 0;
  for (const ColumnWidths& column : layout_) reach += static_cast<std::size_t>(column.input);
  return reach;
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

ColumnReformatter::Done ColumnReformatter::Reformat(Converter& converter, std::string_view line,
                                                    std::uint64_t lineNumber, std::string& out) {
  out.clear();
  std::size_t start = 0;  // of column c: the sum of the input widths before it
  std::size_t converted = 0;
  for (std::size_t c = 0; c < layout_.size(); ++c) {
    const auto width = static_cast<std::size_t>(layout_[c].input);
    const std::string_view field = start < line.size() ? line.substr(start, width) : std::string_view();
    start += width;
    converted += field.size();
    column_.clear();
    const Status status = converter.convert_text(field, column_).status;
    if (status == Status::stopped_invalid || status == Status::stopped_unmapped) return {converted, true};
    Fit(column_, lineNumber, c);
    out += column_;
  }
  if (out.empty() || out.back() != '\n') out.push_back('\n');
  return {converted, false};
}

}  // namespace wenmap::cli
