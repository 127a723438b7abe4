#pragma once
// Rows of cells printed in columns as wide as their widest cell (terminal
// columns: two for a wide character), always one space apart; the tables
// of `show` and `movement`.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Text.h"
#include "windowlogic/Cell.h"

namespace velmora::cli {

class TextTable {
 public:
  explicit TextTable(std::vector<windowlogic::Align> aligns) : aligns_(std::move(aligns)) {}
  void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
  void Print(std::ostream& out, const std::string& indent = "  ") const {
    std::vector<std::size_t> widths(aligns_.size(), 0);
    for (const auto& row : rows_) {
      for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
        widths[c] = std::max(widths[c], text::Cp932Width(row[c]));
    }
    for (const auto& row : rows_) {
      std::string line = indent;
      for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
        const std::string pad(widths[c] - text::Cp932Width(row[c]), ' ');
        if (c > 0) line += ' ';
        line += aligns_[c] == windowlogic::Align::Left ? row[c] + pad : pad + row[c];
      }
      out << std::string(text::TrimEnd(line)) << "\n";
    }
  }

 private:
  std::vector<windowlogic::Align> aligns_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace velmora::cli
