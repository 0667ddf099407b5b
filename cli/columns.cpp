// The column reformatter: every line cut into columns, each converted and fitted to its width.
#include <cstdio>

#include "cli/console.h"
#include "cli/wenmap.h"

namespace wenmap {

namespace {

// Fills or cuts a converted column to its output width; a column too wide is reported first.
void FitColumn(std::string& column, std::int64_t ln, int c) {
  const auto width = static_cast<std::size_t>(arr_O[c]);
  if (column.size() > width) {
    std::fprintf(Console, "Line %lld Column %d = %zu is over output size.\n", static_cast<long long>(ln), c,
                 column.size());
    // The column may hold zero bytes: written by length.
    std::fputc('=', Console);
    std::fwrite(column.data(), 1, column.size(), Console);
    std::fputs("=\n", Console);
  }
  column.resize(width, ' ');
}

}  // namespace

std::int16_t AlterColumns(Conversion& conversion, const std::string& line, std::string& out) {
  static std::int64_t ln = 0;  // lines handed over so far, for the notice
  ++ln;
  out.clear();
  static std::string field, column;  // reused, so a line costs no allocation
  std::size_t k = 0;  // start of column c: the sum of the input widths before it
  for (int c = 1; c <= arr_cnt; ++c) {
    k += static_cast<std::size_t>(arr_I[c - 1]);
    field.clear();
    if (k < line.size()) field.assign(line, k, static_cast<std::size_t>(arr_I[c]));
    column.clear();
    AlterText(conversion, field, column);
    FitColumn(column, ln, c);
    out += column;
  }
  if (out.empty() || out.back() != '\n') out.push_back('\n');
  return 0;
}

}  // namespace wenmap
