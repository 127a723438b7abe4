#pragma once
// The line structure of an INI-style file, shared by clsIniFile (which reads
// and rewrites single keys) and IniDocument (which reads a file once). Names
// and values are views into the file's code page 932 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ini {

inline constexpr std::size_t npos = std::string_view::npos;

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file as positions into its bytes; name and value are the
// trimmed code page 932 texts.
struct IniLine {
  std::size_t begin = 0;
  std::size_t end = 0;   // before the line break
  std::size_t next = 0;  // start of the following line
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

// The lines of one section: its header (npos for the keys before the first
// section) and its body lines [first, last).
struct SectionBody {
  std::size_t header = npos;
  std::size_t first = 0;
  std::size_t last = 0;
};

std::string_view TrimSpace(std::string_view s);
std::size_t CharLength(std::string_view s, std::size_t i);

// Lines end at CR LF, LF or a lone CR, as the platform's reader ends them.
std::vector<IniLine> ParseIni(std::string_view bytes);

// Compares names from the file (code page 932) with a name asked for
// (UTF-8) without regard to letter case.
class NameMatcher {
 public:
  explicit NameMatcher(std::string_view utf8);
  bool Matches(std::string_view cp932) const;
  bool Empty() const { return name_.empty(); }

 private:
  std::string name_;
  bool ascii_;
  std::string folded_;
};

// Every section of the given name, in file order.
std::vector<SectionBody> FindSections(const std::vector<IniLine>& lines, const NameMatcher& name);
// Index of the first line of the key in the section, or npos.
std::size_t FindKey(const std::vector<IniLine>& lines, const SectionBody& body, const NameMatcher& key);
// The raw value of the key: first section of the name, first key in it.
std::optional<std::string_view> FindValue(const std::vector<IniLine>& lines, std::string_view section,
                                          std::string_view key);
// The value as the platform hands it back: up to a NUL, without enclosing
// quotes, at most kMaxValueBytes bytes.
std::string_view CleanValue(std::string_view v);
// The platform's integer reading of a cleaned value: blanks, then an
// optional sign and the leading digits, saturated to 32 bits; 0 when no digit
// follows; nullopt for an empty value (the caller's default applies).
std::optional<std::int32_t> LeadingInteger(std::string_view v);

}  // namespace velmora::ini
