// The column reformatter: every line cut into columns, each converted and fitted to its width.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "wenmap/wenmap.hpp"

namespace wenmap::cli {

class ColumnReformatter {
 public:
  // `notices` takes the notices of columns cut to their width, nullptr none. With `utf8Output` a
  // cut never ends inside a character: the column ends before it and is filled with blanks.
  ColumnReformatter(const ColumnLayout& layout, bool utf8Output, std::FILE* notices)
      : layout_(layout), utf8Output_(utf8Output), notices_(notices) {}

  struct Done {
    std::size_t converted;  // bytes of the line that the columns hold, which are converted
    bool stopped;           // the conversion stopped in a column (Policy::stop); `out` is not whole
  };

  // The bytes at the start of a line that the columns cover: the sum of the input widths. The
  // rest of a line is dropped, so a line longer than this need not be held.
  std::size_t Reach() const;

  // Cuts line `lineNumber` (from 1) into the input columns, converts each as a text of its own
  // and fits it to its output width; the output line, ended with a newline, goes into `out`.
  Done Reformat(Converter& converter, std::string_view line, std::uint64_t lineNumber, std::string& out);

 private:
  void Fit(std::string& column, std::uint64_t lineNumber, std::size_t c) const;

  const ColumnLayout& layout_;
  bool utf8Output_;
  std::FILE* notices_;
  std::string column_;  // reused, so that a line costs no allocation
};

}  // namespace wenmap::cli
