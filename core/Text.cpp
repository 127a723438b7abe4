#include "core/Text.h"

#include <cstring>

#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace velmora::text {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters keep state and are not shareable.
UConverter* Cp932() {
  thread_local ConverterPtr conv = [] {
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-31j", &err));
    if (U_FAILURE(err) || !c) throw std::runtime_error("ICU has no windows-31j converter");
    err = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    return c;
  }();
  ucnv_reset(conv.get());
  return conv.get();
}

// Characters that look the same as a code page 932 character but have
// another code point (what Windows' best-fit tables do for these).
char32_t BestFit(char32_t c) {
  switch (c) {
    case U'\u301C':
      return U'\uFF5E';  // WAVE DASH -> FULLWIDTH TILDE
    case U'\u2212':
      return U'\uFF0D';  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case U'\u2016':
      return U'\u2225';  // DOUBLE VERTICAL LINE -> PARALLEL TO
    case U'\u2014':
      return U'\u2015';  // EM DASH -> HORIZONTAL BAR
    case U'\u00A2':
      return U'\uFFE0';
    case U'\u00A3':
      return U'\uFFE1';
    case U'\u00AC':
      return U'\uFFE2';
    case U'\u00A5':
      return U'\\';
    case U'\u00A0':
      return U' ';
    default:
      return c;
  }
}

// ICU's windows-31j is IBM's table, which swaps three control characters:
// byte 0x1A is U+001C, 0x1C is U+007F and 0x7F is U+001A. Code page 932 maps
// 0x00-0x7F to themselves. None of the three is ever a trail byte, so the
// bytes are exchanged before ICU sees them (and the code points before ICU
// encodes them), which undoes the swap.
constexpr std::string_view kSwappedBytes = "\x1A\x1C\x7F";

char IcuByteFor(char b) {
  switch (b) {
    case '\x1A':
      return '\x7F';  // ICU decodes 0x7F as U+001A
    case '\x1C':
      return '\x1A';  // ... 0x1A as U+001C
    case '\x7F':
      return '\x1C';  // ... 0x1C as U+007F
    default:
      return b;
  }
}

char32_t IcuCodePointFor(char32_t c) {
  switch (c) {
    case U'\x1A':
      return U'\x1C';  // ICU encodes U+001C as 0x1A
    case U'\x1C':
      return U'\x7F';  // ... U+007F as 0x1C
    case U'\x7F':
      return U'\x1A';  // ... U+001A as 0x7F
    default:
      return c;
  }
}

// The bytes as ICU must see them: `bytes` itself unless one of the three
// swapped bytes is in it.
std::string_view ForIcu(std::string_view bytes, std::string& scratch) {
  // memchr per byte: a page is searched at memory speed (find_first_of
  // would test every byte against the set, slower than the decoding).
  const bool any = std::any_of(kSwappedBytes.begin(), kSwappedBytes.end(),
                               [&](char b) { return std::memchr(bytes.data(), b, bytes.size()) != nullptr; });
  if (!any) return bytes;
  scratch.assign(bytes);
  for (char& b : scratch) b = IcuByteFor(b);
  return scratch;
}

bool IsHalfWidthByte(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

icu::Transliterator* Translit(const char* id) {
  UErrorCode err = U_ZERO_ERROR;
  icu::Transliterator* t = icu::Transliterator::createInstance(id, UTRANS_FORWARD, err);
  if (U_FAILURE(err) || !t) throw std::runtime_error(std::string("ICU transliterator missing: ") + id);
  return t;
}

std::string Transliterate(std::string_view utf8, bool narrow) {
  thread_local std::unique_ptr<icu::Transliterator> toHalf(Translit("Fullwidth-Halfwidth"));
  thread_local std::unique_ptr<icu::Transliterator> toFull(Translit("Halfwidth-Fullwidth"));
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (narrow) {
    toHalf->transliterate(u);
  } else {
    toFull->transliterate(u);
  }
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace

namespace {

// Bytes that stand for themselves in code page 932 and in UTF-8: printable
// ASCII and the line and tab controls (the three controls ICU swaps are not
// among them).
bool IsPlainByte(unsigned char b) { return (b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t'; }

// The first byte of a two-byte character (its second byte may look like ASCII).
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string DecodeCp932Run(std::string_view original) {
  if (original.empty()) return {};
  std::string scratch;
  const std::string_view bytes = ForIcu(original, scratch);
  UConverter* conv = Cp932();
  UErrorCode err = U_ZERO_ERROR;
  std::u16string buf(bytes.size() + 1, u'\0');
  int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(buf.data()), static_cast<int32_t>(buf.size()), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) return {};
  icu::UnicodeString u(reinterpret_cast<const UChar*>(buf.data()), n);
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  u.toUTF8String(out);
  return out;
}

}  // namespace

// Race files and pages are mostly ASCII: plain runs are copied as they are
// and only the runs between them go through the converter.
std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t plain = i;
    while (i < bytes.size() && IsPlainByte(static_cast<unsigned char>(bytes[i]))) ++i;
    out.append(bytes.substr(plain, i - plain));
    const std::size_t other = i;
    while (i < bytes.size() && !IsPlainByte(static_cast<unsigned char>(bytes[i]))) {
      i += IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    }
    if (i > other) {
      const std::string wide = DecodeCp932Run(bytes.substr(other, i - other));
      if (wide.empty()) return {};
      out += wide;
    }
  }
  return out;
}

namespace {

// Characters outside ASCII that may have an upper case: CJK ideographs,
// kana and half-width katakana have none.
bool MayHaveCase(char32_t c) { return c >= 0x80 && (c < 0x3000 || (c > 0x9FFF && (c < 0xFF61 || c > 0xFF9F))); }

// The characters of a block outside ASCII upper-cased one for one.
void UpperCaseWide(char32_t* block, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j)
    if (MayHaveCase(block[j])) block[j] = static_cast<char32_t>(u_toupper(static_cast<UChar32>(block[j])));
}

constexpr std::size_t kCaseBlock = 64;

}  // namespace

void UpperCaseOneForOne(std::u32string& cps) {
  for (std::size_t i = 0; i < cps.size(); i += kCaseBlock) {
    const std::size_t n = std::min(kCaseBlock, cps.size() - i);
    char32_t bits = 0;  // an OR of the block: vector code, where a flag would not be
    for (std::size_t j = i; j < i + n; ++j) {
      cps[j] -= cps[j] - U'a' < 26u ? U'a' - U'A' : 0;
      bits |= cps[j];
    }
    if (bits >= 0x80) UpperCaseWide(cps.data() + i, n);
  }
}

namespace {

// Appends UTF-16 units widened to code points (with the case of each block
// on the way); `surrogates` counts those met, for the caller to pair up.
void Widen(std::u16string_view units, bool upperCase, std::u32string& out, std::uint32_t& surrogates) {
  const std::size_t base = out.size();
  out.resize(base + units.size());
  const char32_t caseShift = upperCase ? U'a' - U'A' : 0;
  for (std::size_t i = 0; i < units.size(); i += kCaseBlock) {
    const std::size_t m = std::min(kCaseBlock, units.size() - i);
    char32_t bits = 0;
    for (std::size_t j = i; j < i + m; ++j) {
      const char32_t u = units[j];
      out[base + j] = u - (u - U'a' < 26u ? caseShift : 0);
      surrogates += (u & 0xF800) == 0xD800 ? 1 : 0;  // a count, not a flag: the loop becomes vector code
      bits |= u;
    }
    if (upperCase && bits >= 0x80) UpperCaseWide(out.data() + base + i, m);
  }
}

}  // namespace

std::u32string DecodeCp932ToU32(std::string_view original, bool upperCase) {
  if (original.empty()) return {};
  UConverter* conv = Cp932();
  // The page is decoded a piece at a time through a small buffer, straight
  // into the code points: a big page is held twice at most (its bytes and
  // its code points), never in between forms as well.
  constexpr std::size_t kPiece = 64u << 10;
  std::u16string units(kPiece, u'\0');
  std::string scratch;
  std::u32string out;
  out.reserve(original.size());  // one byte never gives more than one character
  std::uint32_t surrogates = 0;
  for (std::size_t at = 0; at < original.size(); at += kPiece) {
    const std::string_view piece = ForIcu(original.substr(at, kPiece), scratch);
    const char* src = piece.data();
    const bool last = original.size() - at <= kPiece;
    UErrorCode err = U_ZERO_ERROR;
    do {
      err = U_ZERO_ERROR;
      UChar* const begin = reinterpret_cast<UChar*>(units.data());
      UChar* target = begin;
      ucnv_toUnicode(conv, &target, begin + units.size(), &src, piece.data() + piece.size(), nullptr, last, &err);
      Widen(std::u16string_view(units.data(), static_cast<std::size_t>(target - begin)), upperCase, out, surrogates);
    } while (err == U_BUFFER_OVERFLOW_ERROR);
    if (U_FAILURE(err)) return {};
  }
  // Code page 932 has nothing outside the basic plane: the widening is the
  // text, unless a surrogate turned up after all.
  if (surrogates == 0) return out;
  std::size_t o = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char32_t u = out[i];
    if (u < 0xD800 || u > 0xDFFF) {
      out[o++] = u;
    } else if (u <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
      out[o++] = 0x10000 + ((u - 0xD800) << 10) + (out[i + 1] - 0xDC00);
      ++i;
    } else {
      out[o++] = U'\uFFFD';  // a lone surrogate, as the UTF-8 form writes it
    }
  }
  out.resize(o);
  if (upperCase) UpperCaseOneForOne(out);
  return out;
}

std::string EncodeCp932(std::string_view utf8) {
  if (utf8.empty()) return {};
  std::u32string cps = ToU32(utf8);
  bool ascii = true;
  for (char32_t& c : cps) {
    c = BestFit(c);
    if (c >= 0x80) ascii = false;
  }
  if (ascii) {
    std::string out(cps.size(), '\0');
    std::transform(cps.begin(), cps.end(), out.begin(), [](char32_t c) { return static_cast<char>(c); });
    return out;
  }
  for (char32_t& c : cps) c = IcuCodePointFor(c);
  icu::UnicodeString u =
      icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(cps.data()), static_cast<int32_t>(cps.size()));
  UConverter* conv = Cp932();
  UErrorCode err = U_ZERO_ERROR;
  std::string out(static_cast<std::size_t>(u.length()) * 2 + 1, '\0');
  int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), u.getBuffer(), u.length(), &err);
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::size_t Cp932Width(std::string_view utf8) {
  std::size_t w = 0;
  for (char32_t c : ToU32(utf8)) w += IsHalfWidthByte(BestFit(c)) ? 1 : 2;
  return w;
}

char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  char32_t c;
  std::size_t len;
  if ((b & 0xE0) == 0xC0) {
    c = b & 0x1F;
    len = 2;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F;
    len = 3;
  } else if ((b & 0xF8) == 0xF0) {
    c = b & 0x07;
    len = 4;
  } else {
    ++i;
    return U'\uFFFD';
  }
  if (i + len > s.size()) {  // cut short: the rest of the text is that one character
    i = s.size();
    return U'\uFFFD';
  }
  for (std::size_t k = 1; k < len; ++k) {
    const auto cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += len;
  return c;
}

std::u32string ToU32(std::string_view s) {
  // Never more code points than bytes; runs of ASCII (most of a page's
  // markup) are copied straight across.
  std::u32string out(s.size(), U'\0');
  char32_t* o = out.data();
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      *o++ = b;
      ++i;
    } else {
      *o++ = NextCodePoint(s, i);
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

void AppendUtf8(std::string& out, std::u32string_view cps) {
  // ASCII (most of a page) goes across as it is, up to the first other character.
  std::size_t ascii = 0;
  while (ascii < cps.size() && cps[ascii] < 0x80) ++ascii;
  const std::size_t at = out.size();
  out.resize(at + ascii);
  for (std::size_t i = 0; i < ascii; ++i) out[at + i] = static_cast<char>(cps[i]);
  for (char32_t c : cps.substr(ascii)) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      const char b[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      out.append(b, 2);
    } else if (c < 0x10000) {
      const char b[] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))};
      out.append(b, 3);
    } else {
      const char b[] = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                        static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
      out.append(b, 4);
    }
  }
}

std::string FromU32(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  AppendUtf8(out, cps);
  return out;
}

std::size_t CodePointCount(std::string_view s) {
  std::size_t n = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

std::size_t ByteOffsetOfCodePoint(std::string_view s, std::size_t cp) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == cp) return i;
      ++n;
    }
  }
  return s.size();
}

std::string Narrow(std::string_view utf8) { return Transliterate(utf8, true); }
std::string Wide(std::string_view utf8) { return Transliterate(utf8, false); }

std::string ToUpper(std::string_view utf8) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string ToLower(std::string_view utf8) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

char32_t FoldTolerant(char32_t c) {
  if (c < 0x80) {
    return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  }
  if (c == U'\u3000') return U' ';
  if (c >= 0xFF01 && c <= 0xFF5E) {  // full-width ASCII
    char32_t a = c - 0xFF01 + 0x21;
    return (a >= 'A' && a <= 'Z') ? a + 0x20 : a;
  }
  if (c >= 0xFF61 && c <= 0xFF9F) {  // half-width katakana -> full-width katakana
    static const char32_t kFull[] =
        U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
        U"ラリルレロワン゛゜";
    return kFull[c - 0xFF61];
  }
  if (c >= 0x30A0 && c <= 0x9FFF) return c;         // katakana, kanji: nothing to fold (most Japanese text)
  if (c >= 0x3041 && c <= 0x3096) return c + 0x60;  // hiragana -> katakana
  if (c == U'\u309D' || c == U'\u309E') return c + 0x60;
  if (c <= 0xFFFF) return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return c;
}

std::u32string FoldTolerant(std::u32string_view cps) {
  std::u32string out(cps);
  for (char32_t& c : out) c = FoldTolerant(c);
  return out;
}

namespace {
std::size_t FindFolded(std::u32string_view hay, std::u32string_view needle, std::size_t start) {
  if (hay.empty() || needle.empty() || start == 0 || start > hay.size()) return 0;
  std::size_t p = hay.find(needle, start - 1);
  return p == std::u32string_view::npos ? 0 : p + 1;
}
}  // namespace

std::size_t FindExact(std::string_view haystack, std::string_view needle, std::size_t start) {
  if (haystack.empty() || needle.empty() || start == 0) return 0;
  std::size_t from = ByteOffsetOfCodePoint(haystack, start - 1);
  if (from >= haystack.size()) return 0;
  std::size_t p = haystack.find(needle, from);
  if (p == std::string_view::npos) return 0;
  return CodePointCount(haystack.substr(0, p)) + 1;
}

std::size_t FindTolerant(std::string_view haystack, std::string_view needle, std::size_t start) {
  return FindFolded(FoldTolerant(ToU32(haystack)), FoldTolerant(ToU32(needle)), start);
}

bool EqualsTolerant(std::string_view a, std::string_view b) { return FoldTolerant(ToU32(a)) == FoldTolerant(ToU32(b)); }

std::string_view TrimStart(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string_view TrimEnd(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (std::size_t p = text.find(separator); p != std::string_view::npos; p = text.find(separator, from)) {
    parts.push_back(text.substr(from, p - from));
    from = p + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  std::size_t begin = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(begin, i - begin));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      begin = ++i;
    } else {
      ++i;
    }
  }
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t p = s.find(from, pos);
    if (p == std::string_view::npos) break;
    out.append(s.substr(pos, p - pos));
    out.append(to);
    pos = p + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

}  // namespace velmora::text
