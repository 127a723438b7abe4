#include "core/clsCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"

namespace velmora {
namespace {

// n code points of s from 1-based position start.
std::string_view MidCp(std::string_view s, std::size_t start, std::size_t n) {
  std::size_t from = text::ByteOffsetOfCodePoint(s, start - 1);
  std::string_view rest = s.substr(from);
  return rest.substr(0, text::ByteOffsetOfCodePoint(rest, n));
}

std::optional<double> NumberIn(std::string_view s, std::int32_t start, std::int32_t size) {
  if (size > 0) {
    if (start < 1) return std::nullopt;
    s = MidCp(s, static_cast<std::size_t>(start), static_cast<std::size_t>(size));
  }
  return ParseNumber(s);
}

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether byte `at` of code page 932 text is the second byte of a character.
// Second bytes share values with ASCII (表 is 0x95 0x5C), so only a walk from
// the start can tell.
bool IsTrailByte(std::string_view bytes, std::size_t at) {
  std::size_t i = 0;
  while (i < at) i += IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
  return i > at;
}

void ReplaceNbsp(std::string& s) {
  // Only a text with "&" or a full-width "＆" (EF BC 86) can hold one.
  if (s.find('&') == std::string::npos && s.find("\xEF\xBC\x86") == std::string::npos) return;
  const std::u32string cps = text::ToU32(s);
  const std::u32string folded = text::FoldTolerant(cps);
  const std::u32string nbsp = text::FoldTolerant(std::u32string_view(U"&NBSP;"));
  std::u32string out;
  std::size_t from = 0;
  for (std::size_t p = folded.find(nbsp); p != std::u32string::npos; p = folded.find(nbsp, from)) {
    out.append(cps, from, p - from);
    out.push_back(U' ');
    from = p + nbsp.size();
  }
  out.append(cps, from);
  s = text::FromU32(out);
}

// The text from the cursor through the first character of `until`; the
// cursor moves past `until`.
// Appends the text of src without markup to out, one character at a time
// through put: a whole tag goes, the text up to a '>' that closes a tag
// begun earlier goes, and a tag that is never closed ends the text.
template <typename Char, typename Put>
void StripTags(std::basic_string_view<Char> src, std::string& out, Put&& put) {
  std::size_t mark = out.size();  // where the present stretch of text began
  for (std::size_t j = 0; j < src.size(); ++j) {
    const Char c = src[j];
    if (c == Char('>')) {
      out.resize(mark);
    } else if (c == Char('<')) {
      const std::size_t gt = src.find(Char('>'), j + 1);
      if (gt == std::basic_string_view<Char>::npos) return;
      j = gt;
      mark = out.size();
    } else {
      put(c);
    }
  }
}

// "&nbsp;" as a space, then the spaces at both ends trimmed, in place.
void FinishText(std::string& out) {
  ReplaceNbsp(out);
  const std::string_view trimmed = text::Trim(out);
  if (trimmed.size() != out.size()) {
    const auto from = static_cast<std::size_t>(trimmed.data() - out.data());
    const std::size_t n = trimmed.size();
    out.erase(from + n);
    out.erase(0, from);
  }
}

// Most page cells are one tag, plain text and the closing tag: "<TD ...>12.3</TD>".
// For that shape (no other '<' before the text, no '>' or '&' in it, and
// `until` a tag standing right after it) the text is the trimmed stretch
// between, as the general rule would give; 0 when the cell is of another
// shape; else how far the cursor moves: through `until`.
std::size_t PlainCell(const HtmlBuffer& buf, std::string_view until, std::u32string_view& text) {
  const std::u32string_view v = buf.View();
  if (v.empty() || v[0] != U'<' || until.empty() || until[0] != '<' || buf.LengthAt(1, until) != 0) return 0;
  const std::size_t g = buf.NextOf(U"<>", 1);
  if (g == v.size() || v[g] != U'>') return 0;  // a '<' inside the tag, or no end to it
  const std::size_t e = buf.NextOf(U"<>&\uFF06", g + 1);
  if (e == v.size() || v[e] != U'<') return 0;  // no '<' after the text, or '>' or '&' in it
  const std::size_t untilLength = buf.LengthAt(e + 1, until);
  if (untilLength == 0) return 0;
  text = v.substr(g + 1, e - g - 1);
  while (!text.empty() && text.front() == U' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
  return e + untilLength;
}

std::string TakeThrough(HtmlBuffer& buf, std::string_view until, bool keepTags) {
  if (!keepTags) {
    std::u32string_view plain;
    if (const std::size_t through = PlainCell(buf, until, plain)) {
      std::string result;
      text::AppendUtf8(result, plain);
      buf.Drop(through);
      return result;
    }
  }
  const std::size_t b = buf.FindExactNear(until);
  // The cell runs up to and with the first character of `until`.
  const std::u32string_view cell = buf.View().substr(0, b);
  std::string result;
  if (keepTags) {
    text::AppendUtf8(result, cell);
  } else {
    StripTags(cell, result, [&](char32_t c) {
      if (c < 0x80) {
        result.push_back(static_cast<char>(c));
      } else {
        text::AppendUtf8(result, std::u32string_view(&c, 1));
      }
    });
    FinishText(result);
  }
  const std::size_t len = text::CodePointCount(until);
  if (b + len > 0) buf.Drop(b + len - 1);
  return result;
}

// The text from position a (0: none) through `until`.
std::string TextFrom(HtmlBuffer& buf, std::size_t a, std::string_view until, bool keepTags) {
  if (a == 0) return {};
  buf.Drop(a - 1);
  return TakeThrough(buf, until, keepTags);
}

// Drops the text through the separator found at position a (0: nothing).
void DropThrough(HtmlBuffer& buf, std::size_t a, std::string_view separator) {
  if (a > 0) buf.Drop(a + text::CodePointCount(separator) - 1);
}

// Runs a cursor operation on a plain string through a buffer.
template <typename Op>
auto OnString(std::string& szSrc, Op&& op) {
  HtmlBuffer buf(szSrc);
  auto result = op(buf);
  if (buf.Offset() > 0) szSrc = buf.Text();
  return result;
}

void SortRange(std::span<std::int32_t> t, std::span<std::int32_t> ix, std::size_t lo, std::size_t hi, bool ascending) {
  while (lo < hi) {
    std::size_t m = (lo + hi) / 2;
    const std::int32_t pivot = t[m];
    const std::int32_t pivotIndex = ix[m];
    t[m] = t[lo];
    ix[m] = ix[lo];
    std::size_t last = lo;
    for (std::size_t j = lo + 1; j <= hi; ++j) {
      if (ascending ? t[j] < pivot : t[j] > pivot) {
        ++last;
        clsCommon::Swaplong(t[last], t[j]);
        clsCommon::Swaplong(ix[last], ix[j]);
      }
    }
    t[lo] = t[last];
    t[last] = pivot;
    ix[lo] = ix[last];
    ix[last] = pivotIndex;
    // The two sides are sorted independently, so taking the smaller one
    // first changes no result and bounds the recursion depth.
    if (last - lo < hi - last) {
      if (last > lo) SortRange(t, ix, lo, last - 1, ascending);
      lo = last + 1;
    } else {
      SortRange(t, ix, last + 1, hi, ascending);
      if (last == lo) return;
      hi = last - 1;
    }
  }
}

}  // namespace

clsCommon::clsCommon(const Environment& env) : env_(env), log_(env) {}

// --- Lines of the program's files ------------------------------------------

std::int32_t clsCommon::SeparateString(std::string_view szSrc, std::vector<std::string>& pieces,
                                       std::string_view Separator) {
  pieces.assign(10, std::string());
  std::string_view rest = text::Trim(szSrc);
  std::size_t slot = 1;
  // The first search is tolerant; its match has as many code points as the separator.
  std::size_t at = std::string_view::npos;
  std::size_t end = 0;
  if (std::size_t p = text::FindTolerant(rest, Separator)) {
    at = text::ByteOffsetOfCodePoint(rest, p - 1);
    end = text::ByteOffsetOfCodePoint(rest, p - 1 + text::CodePointCount(Separator));
  }
  while (at != std::string_view::npos) {
    pieces[slot - 1] = std::string(rest.substr(0, at));
    rest = text::Trim(rest.substr(end));
    at = rest.find(Separator);
    end = at + Separator.size();
    ++slot;
    if (slot > pieces.size()) pieces.resize(slot);
  }
  if (!rest.empty()) pieces[slot - 1] = std::string(rest);
  return static_cast<std::int32_t>(slot);
}

std::string clsCommon::EraseComment(std::string_view szSrc) {
  if (!szSrc.empty() && szSrc.front() == ';') return {};
  std::string_view s = szSrc;
  if (std::size_t sc = s.find(';'); sc != std::string_view::npos) s = text::Trim(s.substr(0, sc));
  if (std::size_t tab = s.find('\t'); tab != std::string_view::npos && tab > 0) s = s.substr(0, tab);
  std::string out;
  out.reserve(s.size());
  std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c != '"'; });
  return out;
}

std::int32_t clsCommon::GetLong(std::string_view szSrc, std::int32_t start, std::int32_t size) {
  std::optional<double> v = NumberIn(szSrc, start, size);
  if (!v) return 0;
  double r = std::nearbyint(*v);  // halves to even
  if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(r);
}

float clsCommon::GetSingle(std::string_view szSrc, std::int32_t start, std::int32_t size) {
  std::optional<double> v = NumberIn(szSrc, start, size);
  if (!v || std::fabs(*v) > static_cast<double>(FLT_MAX)) return 0.0F;
  return static_cast<float>(*v);
}

std::string clsCommon::TrimRight(std::string_view szSrc, std::int32_t length) {
  if (length <= 0) return {};
  const auto n = static_cast<std::size_t>(length);
  std::string bytes = std::string(n, ' ') + text::EncodeCp932(szSrc);
  std::size_t from = bytes.size() - n;
  if (IsTrailByte(bytes, from)) bytes[from] = ' ';
  return text::DecodeCp932(std::string_view(bytes).substr(from));
}

std::string clsCommon::TrimLeft(std::string_view szSrc, std::int32_t length) {
  if (length <= 0) return {};
  const auto n = static_cast<std::size_t>(length);
  std::string bytes = text::EncodeCp932(szSrc) + std::string(n, ' ');
  bytes.resize(n);
  if (IsTrailByte(bytes, n)) bytes[n - 1] = ' ';  // the last byte begins a character cut in half
  return text::DecodeCp932(bytes);
}

std::string clsCommon::RemoveLF(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\n'; });
  return out.empty() ? std::string(text) : out;
}

std::string clsCommon::RemoveTAB(std::string_view szSrc) {
  std::string out;
  for (std::string_view piece : text::Split(szSrc, "\t")) out.append(text::Trim(piece));
  return out.empty() ? std::string(szSrc) : out;
}

// --- Saved pages --------------------------------------------------------------

std::string clsCommon::RemoveTag(std::string_view szSrc) {
  std::string out;
  StripTags(szSrc, out, [&](char c) { out.push_back(c); });
  FinishText(out);
  return out;
}

std::size_t clsCommon::InstrHtml(const HtmlBuffer& text, std::string& needle) {
  if (needle.empty()) return 0;
  if (std::size_t p = text.FindTolerant(needle)) return p;
  // Pages sometimes put two spaces in one gap between words.
  const std::vector<std::string_view> words = text::Split(needle, " ");
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    std::string variant(words[0]);
    for (std::size_t i = 1; i < words.size(); ++i) {
      variant += i == k + 1 ? "  " : " ";
      variant += words[i];
    }
    if (std::size_t p = text.FindTolerant(variant)) {
      needle = std::move(variant);
      return p;
    }
  }
  return 0;
}

std::size_t clsCommon::InstrHtml(std::string_view text, std::string& needle) {
  if (text.empty()) return 0;
  return InstrHtml(HtmlBuffer(text), needle);
}

std::string clsCommon::GetHtmlText(HtmlBuffer& szSrc, std::string& Separator1, std::string_view Separator2,
                                   bool FuzyMode, bool Tag) {
  return TextFrom(szSrc, FuzyMode ? szSrc.FindExact(Separator1) : InstrHtml(szSrc, Separator1), Separator2, Tag);
}

std::string clsCommon::GetHtmlText(HtmlBuffer& szSrc, std::string_view Separator1, std::string_view Separator2,
                                   bool FuzyMode, bool Tag) {
  // An exact search leaves the separator as it is: no copy to hand back.
  if (FuzyMode) return TextFrom(szSrc, szSrc.FindExact(Separator1), Separator2, Tag);
  std::string separator(Separator1);
  return GetHtmlText(szSrc, separator, Separator2, FuzyMode, Tag);
}

std::string clsCommon::GetHtmlText(std::string& szSrc, std::string& Separator1, std::string_view Separator2,
                                   bool FuzyMode, bool Tag) {
  return OnString(szSrc, [&](HtmlBuffer& buf) { return GetHtmlText(buf, Separator1, Separator2, FuzyMode, Tag); });
}

std::string clsCommon::GetHtmlText(std::string& szSrc, std::string_view Separator1, std::string_view Separator2,
                                   bool FuzyMode, bool Tag) {
  std::string separator(Separator1);
  return GetHtmlText(szSrc, separator, Separator2, FuzyMode, Tag);
}

void clsCommon::CutHtmlText(HtmlBuffer& szSrc, std::string& Separator, bool FuzyMode) {
  // The tolerant search may hand back another spelling of the separator.
  const std::size_t a = FuzyMode ? InstrHtml(szSrc, Separator) : szSrc.FindExact(Separator);
  DropThrough(szSrc, a, Separator);
}

void clsCommon::CutHtmlText(HtmlBuffer& szSrc, std::string_view Separator, bool FuzyMode) {
  if (!FuzyMode) return DropThrough(szSrc, szSrc.FindExact(Separator), Separator);
  std::string separator(Separator);
  CutHtmlText(szSrc, separator, FuzyMode);
}

void clsCommon::CutHtmlText(std::string& szSrc, std::string& Separator, bool FuzyMode) {
  OnString(szSrc, [&](HtmlBuffer& buf) {
    CutHtmlText(buf, Separator, FuzyMode);
    return 0;
  });
}

void clsCommon::CutHtmlText(std::string& szSrc, std::string_view Separator, bool FuzyMode) {
  std::string separator(Separator);
  CutHtmlText(szSrc, separator, FuzyMode);
}

std::string clsCommon::GetHtmlLine(HtmlBuffer& szSrc, std::int64_t start, std::string_view marker) {
  if (start <= 0) return {};
  szSrc.Drop(static_cast<std::size_t>(start - 1));
  return TakeThrough(szSrc, marker, false);
}

std::string clsCommon::GetHtmlLine(std::string& szSrc, std::int64_t start, std::string_view marker) {
  return OnString(szSrc, [&](HtmlBuffer& buf) { return GetHtmlLine(buf, start, marker); });
}

// --- Flag words and sorting -----------------------------------------------------

bool clsCommon::GetBit(std::int32_t value, std::int32_t bit) {
  if (bit < 1 || bit > 31) return false;
  const std::int32_t mask = std::int32_t{1} << (bit - 1);
  return (value & mask) == mask;
}

std::int32_t clsCommon::SetBit(std::int32_t value, std::int32_t bit, bool flag) {
  if (bit < 1 || bit > 31) return value;
  const std::int32_t mask = std::int32_t{1} << (bit - 1);
  return flag ? (value | mask) : (value & (0x7FFFFFFF - mask));
}

std::string clsCommon::BitToString(std::int32_t value) {
  std::string out;
  out.reserve(31);
  for (std::int32_t bit = 31; bit >= 1; --bit) out.push_back(GetBit(value, bit) ? '1' : '0');
  return out;
}

void clsCommon::Swaplong(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

void clsCommon::QuickSort(std::span<std::int32_t> target, std::span<std::int32_t> Index, std::int32_t startNo,
                          std::int32_t endNo, std::int32_t SortMode) {
  if (SortMode != 1 && SortMode != 2) return;
  if (startNo < 0 || startNo >= endNo) return;
  const auto hi = static_cast<std::size_t>(endNo);
  if (hi >= target.size() || hi >= Index.size()) return;
  SortRange(target, Index, static_cast<std::size_t>(startNo), hi, SortMode == 1);
}

// --- Paths and files ---------------------------------------------------------------

std::string clsCommon::GetPath(std::string_view szSRCPath) {
  std::size_t p = szSRCPath.rfind('/');
  return std::string(p == std::string_view::npos ? szSRCPath : szSRCPath.substr(0, p + 1));
}

std::string clsCommon::GetFilename(std::string_view szSRCPath) {
  std::size_t p = szSRCPath.rfind('/');
  return std::string(p == std::string_view::npos ? szSRCPath : szSRCPath.substr(p + 1));
}

std::string clsCommon::ConcatenateFilePath(std::string_view path, std::string_view file) {
  std::string out(path);
  // An empty folder stays relative: joining it with "/" would point at the root.
  if (!out.empty() && out.back() != '/') out += '/';
  out += file;
  return out;
}

bool clsCommon::MakeFolders(const std::filesystem::path& szSRCPath) {
  namespace fs = std::filesystem;
  const std::string given = szSRCPath.string();
  const std::vector<std::string_view> pieces = text::Split(given, "/");
  fs::path running = szSRCPath.is_absolute() ? fs::path("/") : fs::path();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) continue;
    if (i + 1 == pieces.size() && pieces[i].find('.') != std::string_view::npos) break;  // the file name
    running /= pieces[i];
    std::error_code ec;
    if (fs::is_directory(running, ec)) continue;
    if (fs::exists(running, ec)) {
      ec = std::make_error_code(std::errc::not_a_directory);
    } else {
      CreateFolders(running, ec);
    }
    if (ec) {
      log_.WriteLog("MakeFolder", 0, ec.message() + "(" + given + ")");
      return false;
    }
  }
  return true;
}

void clsCommon::ChangeFileTime(const std::filesystem::path& szFile, DateTime mDate) {
  int fd = ::open(szFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  timespec times[2]{};
  times[0].tv_sec = static_cast<time_t>(mDate.ToUnixJapan());
  times[1] = times[0];
  ::futimens(fd, times);
  ::close(fd);
}

bool clsCommon::IsExists(const std::filesystem::path& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(path.is_absolute() ? path : env_.programFolder.Root() / path, ec);
}

std::string clsCommon::LoadFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* refused) {
  if (refused) refused->clear();
  std::string bytes;
  const FileReadResult read = ReadBoundedFile(file, bytes, maxBytes);
  if (!read.Ok()) {
    if (refused && read.Refused()) *refused = read.reason;
    return {};
  }
  return text::DecodeCp932(bytes);
}

// --- Dates and numbers ---------------------------------------------------------------

namespace {

// The value of `count` ASCII digits at 1-based position start; -1 when they are not all digits.
int DigitsAt(std::string_view s, std::int32_t start, std::size_t count) {
  if (start < 1) return -1;
  std::string_view d = MidCp(s, static_cast<std::size_t>(start), count);
  if (d.size() != count) return -1;
  int v = 0;
  for (char c : d) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

DateTime clsCommon::GetTime(std::string_view szSrc, std::int32_t start) {
  int hour = DigitsAt(szSrc, start, 2);
  int minute = start > 0 ? DigitsAt(szSrc, start + 2, 2) : -1;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return DateTime();
  return DateTime::FromTime(hour, minute);
}

DateTime clsCommon::GetDate(std::string_view szSrc, std::int32_t start) {
  int year = DigitsAt(szSrc, start, 4);
  int month = start > 0 ? DigitsAt(szSrc, start + 4, 2) : -1;
  int day = start > 0 ? DigitsAt(szSrc, start + 6, 2) : -1;
  if (year < 0 || !IsValidDate(year, month, day)) return DateTime();
  return DateTime::FromDate(year, month, day);
}

DateTime clsCommon::GetDateTime(std::string_view szSrc) { return DateTime::Parse(szSrc).value_or(DateTime()); }

double clsCommon::RoundUp(double value) { return value < 0 ? -std::ceil(-value) : std::ceil(value); }

double clsCommon::RoundOff(double value) { return RoundHalfAway(value, 0); }

double clsCommon::GetRatio(double number, double max) { return max <= 0 ? 0.0 : number / max; }

std::int32_t clsCommon::GetLastDay(DateTime date) {
  CivilDateTime c = date.ToCivil();
  return DaysInMonth(c.year, c.month);
}

void clsCommon::SwitchFlag(std::int32_t& flag, std::int32_t max) { flag = flag >= max ? 0 : flag + 1; }

std::int64_t clsCommon::GetPerformance() const { return env_.clock.TickMs(); }

}  // namespace velmora
