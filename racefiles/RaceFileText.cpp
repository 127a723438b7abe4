/*
 * Helpers for the race files: splitting key=value lines, flattening a value to one line,
 * collecting CR LF lines and labelling lines in error text.
 */
#include "racefiles/RaceFileText.h"

#include <algorithm>
#include <iterator>

namespace velmora::racefile {

KeyValue SplitKeyValue(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return {std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))};
}

std::string OneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::copy_if(value.begin(), value.end(), std::back_inserter(out),
               [](char c) { return c != '\r' && c != '\n' && c != '\t'; });
  return out;
}

void LineWriter::Line(std::string_view text) {
  text_ += text;
  text_ += "\r\n";
}

// Takes the 0-based index of the line loop, so index 0 gives "1行目: ".
std::string LineLabel(std::size_t index) { return std::to_string(index + 1) + "行目: "; }

}  // namespace velmora::racefile
