#pragma once
// The frame every page of the site shares: an HTML 4 document in the style
// of the site (upper-case attribute values, tables for layout) with CR LF
// line ends, built as UTF-8 and encoded to code page 932 when sent.

#include <string>
#include <string_view>

namespace velmora::spat4sim {

class SimHtml {
 public:
  // "&", "<", ">" and '"' as entities.
  static std::string Escape(std::string_view text);
  // The whole document around `body` (lines already ended by CR LF).
  static std::string Document(std::string_view title, std::string_view body);
  // `line` followed by CR LF.
  static std::string Line(std::string_view line);
};

}  // namespace velmora::spat4sim
