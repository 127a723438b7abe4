#pragma once
// Test support: the ways a text file gets damaged (bytes garbled, a digit
// turned into a letter, the file cut, two lines swapped, a line doubled),
// each applied at line k of the file's code page 932 lines, for the tables
// that check every reader refuses what would change a figure.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

// The ways a file gets damaged, each at line k of the code page 932 bytes.
using Damage = std::function<bool(std::vector<std::string>& lines, std::size_t k)>;
inline const std::pair<const char*, Damage> kDamages[] = {
    {"garbled",
     [](std::vector<std::string>& l, std::size_t k) {
       if (l[k].empty()) return false;
       l[k][l[k].size() / 2] = '\xFF';
       return true;
     }},
    {"digit changed to a letter",
     [](std::vector<std::string>& l, std::size_t k) {
       std::size_t d = l[k].find_last_of("0123456789");
       if (d == std::string::npos) return false;
       l[k][d] = 'O';
       return true;
     }},
    {"cut",
     [](std::vector<std::string>& l, std::size_t k) {
       l[k].resize(l[k].size() / 2);
       l.resize(k + 1);
       return true;
     }},
    {"swapped",
     [](std::vector<std::string>& l, std::size_t k) {
       if (k + 1 >= l.size() || l[k] == l[k + 1]) return false;
       std::swap(l[k], l[k + 1]);
       return true;
     }},
    {"doubled",
     [](std::vector<std::string>& l, std::size_t k) {
       l.insert(l.begin() + static_cast<std::ptrdiff_t>(k), l[k]);
       return true;
     }},
};

inline std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t next; (next = bytes.find("\r\n", at)) != std::string::npos; at = next + 2)
    lines.push_back(bytes.substr(at, next - at));
  lines.push_back(bytes.substr(at));
  return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

}  // namespace velmora::test
