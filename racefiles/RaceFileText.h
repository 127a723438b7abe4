#pragma once
// Line handling shared by the race-card and results files.
//
// The program's race files are INI-like text: a ";" comment header, section
// lines in square brackets and key=value lines, written in code page 932
// with CR LF line ends (the caller encodes and writes the text built here).
// Readers strip comments (EraseComment), split each line at its first "="
// and compare keys exactly after changing the letter case of the whole line.

#include <string>
#include <string_view>

namespace velmora::racefile {

// Key and value of one line, split at the first "=". A line without "="
// gives an empty key and an empty value; neither part is trimmed.
struct KeyValue {
  std::string key;
  std::string value;
};
KeyValue SplitKeyValue(std::string_view line);

// A value as it may stand in one line: no CR or LF of its own (which would
// end the line early) and no TAB (a reader cuts a line at its first TAB).
std::string OneLine(std::string_view value);

// Collects the lines of a file, each ended by CR LF.
class LineWriter {
 public:
  void Line(std::string_view text);
  void Empty() { Line({}); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// "Line n: " for error descriptions of the readers (n is 1-based).
std::string LineLabel(std::size_t index);

}  // namespace velmora::racefile
