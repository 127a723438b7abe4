/*
 * Builds page text: Escape replaces four characters with entities, and Line adds CR LF. Document
 * wraps a body in a fixed HTML 4.01 head that declares Shift_JIS and no caching.
 */
#include "tools/spat4sim/SimHtml.h"

namespace velmora::spat4sim {

std::string SimHtml::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte, so multibyte UTF-8 characters pass through unchanged; the single quote is
  // left as it is.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string SimHtml::Line(std::string_view line) {
  std::string out(line);
  out += "\r\n";
  return out;
}

std::string SimHtml::Document(std::string_view title, std::string_view body) {
  std::string out;
  out += Line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  out += Line("<html lang=\"ja\">");
  out += Line("<head>");
  out += Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">");
  out += Line("<meta http-equiv=\"Pragma\" content=\"no-cache\">");
  // Only the title is escaped here; the body below goes in verbatim, so any markup in it stays
  // markup.
  out += Line("<title>" + Escape(title) + "</title>");
  out += Line("</head>");
  out += Line("<body bgcolor=\"#FFFFFF\" text=\"#000000\">");
  out += body;
  out += Line("</body>");
  out += Line("</html>");
  return out;
}

}  // namespace velmora::spat4sim
