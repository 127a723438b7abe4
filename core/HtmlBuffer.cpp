#include "core/HtmlBuffer.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

constexpr std::size_t kNone = std::u32string::npos;
// A parser uses a handful of markers and cell ends, and InstrHtml a few
// double-space spellings of a needle; more entries would only cost lookup time.
constexpr std::size_t kCacheEntries = 32;

}  // namespace

HtmlBuffer::HtmlBuffer() : HtmlBuffer(std::u32string()) {}

HtmlBuffer::HtmlBuffer(std::string_view utf8) : HtmlBuffer(text::ToU32(utf8)) {}

HtmlBuffer::HtmlBuffer(std::u32string codePoints) {
  auto page = std::make_shared<Page>();
  page->text = std::move(codePoints);
  page_ = std::move(page);
  end_ = page_->text.size();
}

HtmlBuffer HtmlBuffer::Window(std::size_t n) const {
  HtmlBuffer window;
  window.page_ = page_;
  window.cursor_ = cursor_;
  window.end_ = cursor_ + std::min(n, Length());
  return window;
}

void HtmlBuffer::ToUpper() { *this = HtmlBuffer(text::ToUpper(Text())); }

std::string HtmlBuffer::Text() const { return text::FromU32(View()); }

std::string HtmlBuffer::Left(std::size_t n) const { return text::FromU32(View().substr(0, n)); }

std::string HtmlBuffer::Mid(std::size_t pos, std::size_t n) const {
  if (pos == 0 || pos > Length()) return {};
  return text::FromU32(View().substr(pos - 1, n));
}

std::size_t HtmlBuffer::FindExact(std::string_view needle) const {
  std::size_t at = FindAbsolute(needle, false);
  return at == kNone ? 0 : at - cursor_ + 1;
}

std::size_t HtmlBuffer::FindTolerant(std::string_view needle) const {
  std::size_t at = FindAbsolute(needle, true);
  return at == kNone ? 0 : at - cursor_ + 1;
}

namespace {

// Shifts of the Boyer-Moore-Horspool search (entries 0..127 for those
// characters, entry 128 for all others: the whole needle unless the needle
// holds such a character, then 1). Page markers are ASCII, so a search
// looks at a fraction of the page. Empty (plain search) for long needles.
std::vector<std::uint8_t> Shifts(std::u32string_view needle) {
  const std::size_t m = needle.size();
  if (m > 255) return {};
  std::vector<std::uint8_t> skip(129, static_cast<std::uint8_t>(m));
  for (std::size_t i = 0; i + 1 < m; ++i) {
    const auto shift = static_cast<std::uint8_t>(m - 1 - i);
    if (needle[i] < 128) {
      skip[needle[i]] = shift;
    } else {
      skip[128] = 1;
    }
  }
  return skip;
}

// Index of the first c in text at or after i; text.size() when none.
std::size_t IndexOf(std::u32string_view text, std::size_t i, char32_t c) {
  const std::size_t n = text.size();
  if (i < n && text[i] == c) return i;  // a walk often stands on the next tag already
#if defined(__SSE2__)
  // Eight characters at a time: two 4-lane compares, one mask.
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(c));
  while (i + 8 <= n) {
    const auto* p = reinterpret_cast<const __m128i*>(text.data() + i);
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(p), wanted)) |
                     (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(p + 1), wanted)) << 16);
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 4;
    i += 8;
  }
#endif
  while (i < n && text[i] != c) ++i;
  return i;
}

// Index of the first of up to four characters `set` in text at or after i;
// text.size() when none.
std::size_t IndexOfAny(std::u32string_view text, std::size_t i, std::u32string_view set) {
  const std::size_t n = text.size();
#if defined(__SSE2__)
  if (!set.empty() && set.size() <= 4) {
    __m128i wanted[4];
    for (std::size_t k = 0; k < 4; ++k) wanted[k] = _mm_set1_epi32(static_cast<int>(set[std::min(k, set.size() - 1)]));
    auto hits = [&](std::size_t at) {  // one bit per byte of the four characters at `at`
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      return _mm_movemask_epi8(
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(block, wanted[0]), _mm_cmpeq_epi32(block, wanted[1])),
                       _mm_or_si128(_mm_cmpeq_epi32(block, wanted[2]), _mm_cmpeq_epi32(block, wanted[3]))));
    };
    while (i + 8 <= n) {
      const int mask = hits(i) | (hits(i + 4) << 16);
      if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 4;
      i += 8;
    }
  }
#endif
  while (i < n && set.find(text[i]) == std::u32string_view::npos) ++i;
  return i;
}

// Whether needle (from its second character on) follows text[i].
bool RestAt(std::u32string_view text, std::size_t i, std::u32string_view needle) {
  for (std::size_t j = 1; j < needle.size(); ++j)
    if (text[i + j] != needle[j]) return false;
  return true;
}

// An exact search: from one occurrence of the needle's first character to
// the next, comparing the rest there. Page markers begin with '<', which the
// page holds every few characters, so the jumps are cheap.
std::size_t LeadSearch(std::u32string_view hay, std::u32string_view needle, std::size_t from) {
  const std::size_t m = needle.size();
  const std::size_t n = hay.size();
  for (std::size_t i = from; i + m <= n; ++i) {
    i = IndexOf(hay, i, needle[0]);
    if (i + m > n) break;
    if (RestAt(hay, i, needle)) return i;
  }
  return kNone;
}

// Characters as a tolerant search compares them (ASCII inline, the rest
// through the full fold).
struct Folded {
  char32_t operator()(char32_t c) const {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    return text::FoldTolerant(c);
  }
};

// The needle is given as the search compares it (folded when tolerant); the
// page's characters are folded as they are looked at, so a tolerant search
// costs no folded copy of the page.
template <typename Fold>
std::size_t Horspool(std::u32string_view hay, std::u32string_view needle, std::size_t from,
                     const std::vector<std::uint8_t>& skip, Fold fold) {
  const std::size_t m = needle.size();
  if (hay.size() < m) return kNone;
  const char32_t last = needle[m - 1];
  if (skip.size() != 129) {  // a long needle: plain comparison at every position
    for (std::size_t i = from; i + m <= hay.size(); ++i) {
      std::size_t j = 0;
      while (j < m && fold(hay[i + j]) == needle[j]) ++j;
      if (j == m) return i;
    }
    return kNone;
  }
  const std::size_t otherShift = skip[128];
  for (std::size_t i = from; i + m <= hay.size();) {
    const char32_t c = fold(hay[i + m - 1]);
    if (c == last) {
      std::size_t j = 0;
      while (j + 1 < m && fold(hay[i + j]) == needle[j]) ++j;
      if (j + 1 == m) return i;
    }
    i += c < 128 ? skip[c] : otherShift;
  }
  return kNone;
}

}  // namespace

// A remembered search stays valid while the cursor has not passed its match:
// the page never changes, and no match lies between where that search began
// and where it found one.
std::size_t HtmlBuffer::FindAbsolute(std::string_view key, bool tolerant) const {
  if (key.empty() || Empty()) return kNone;
  auto entry = std::find_if(cache_.begin(), cache_.end(),
                            [&](const CachedFind& e) { return e.tolerant == tolerant && e.key == key; });
  if (entry != cache_.end() && entry->from <= cursor_ && (entry->at == kNone || entry->at >= cursor_)) {
    entry->lastUse = ++uses_;
    return entry->at;
  }
  std::u32string needle;
  std::vector<std::uint8_t> skip;
  if (entry != cache_.end()) {
    needle = std::move(entry->needle);
    skip = std::move(entry->skip);
  } else {
    needle = tolerant ? text::FoldTolerant(text::ToU32(key)) : text::ToU32(key);
    if (needle.empty()) return kNone;
    if (tolerant) skip = Shifts(needle);
  }
  const std::u32string_view hay = Whole();
  const std::size_t at = tolerant ? Horspool(hay, needle, cursor_, skip, Folded{}) : LeadSearch(hay, needle, cursor_);
  if (entry == cache_.end()) {
    if (cache_.size() < kCacheEntries) {
      entry = cache_.emplace(cache_.end());
    } else {
      entry = std::min_element(cache_.begin(), cache_.end(),
                               [](const CachedFind& a, const CachedFind& b) { return a.lastUse < b.lastUse; });
    }
    entry->key = std::string(key);
    entry->tolerant = tolerant;
  }
  entry->needle = std::move(needle);
  entry->skip = std::move(skip);
  entry->from = cursor_;
  entry->at = at;
  entry->lastUse = ++uses_;
  return at;
}

std::vector<std::size_t> HtmlBuffer::Positions(std::span<const std::string_view> markers) const {
  std::vector<std::size_t> positions;
  positions.reserve(markers.size());
  for (std::string_view m : markers) positions.push_back(FindExact(m));
  return positions;
}

namespace {

// The code points the marker (UTF-8) takes where it stands at text[i]; 0
// where it does not. Its ASCII head is compared byte for code point; the
// rest, if any, is decoded as it goes.
std::size_t MarkerLength(std::u32string_view text, std::size_t i, std::string_view marker) {
  const std::size_t n = std::min(marker.size(), text.size() - i);
  std::size_t b = 0;
  for (; b < n; ++b) {
    const auto byte = static_cast<unsigned char>(marker[b]);
    if (byte >= 0x80) break;
    if (text[i + b] != byte) return 0;
  }
  if (b == marker.size()) return b;
  if (b == n) return 0;  // the text ends first
  std::size_t t = i + b;
  while (b < marker.size()) {
    if (t == text.size()) return 0;
    if (text[t++] != text::NextCodePoint(marker, b)) return 0;
  }
  return t - i;
}

}  // namespace

std::size_t HtmlBuffer::NextOf(std::u32string_view chars, std::size_t from) const {
  return IndexOfAny(View(), std::min(from, Length()), chars);
}

std::size_t HtmlBuffer::LengthAt(std::size_t pos, std::string_view needle) const {
  return pos >= 1 && pos <= Length() ? MarkerLength(Whole(), cursor_ + pos - 1, needle) : 0;
}

std::size_t HtmlBuffer::FindExactNear(std::string_view needle, std::size_t window) const {
  const std::u32string_view text = Whole();
  if (!needle.empty() && static_cast<unsigned char>(needle.front()) < 0x80) {
    const char32_t lead = static_cast<unsigned char>(needle.front());
    const std::u32string_view near = text.substr(0, std::min(text.size(), cursor_ + window));
    for (std::size_t i = IndexOf(near, cursor_, lead); i < near.size(); i = IndexOf(near, i + 1, lead))
      if (MarkerLength(text, i, needle) != 0) return i - cursor_ + 1;
  }
  return FindExact(needle);
}

namespace {

constexpr char32_t kNoLead = 0x110000;

// Whether the code points of marker stand at text[i].
bool MarkerAt(std::u32string_view text, std::size_t i, std::u32string_view marker) {
  if (text.size() - i < marker.size()) return false;
  const char32_t* t = text.data() + i;
  std::size_t j = 0;
#if defined(__SSE2__)
  // Four characters to a compare: a marker of 20 takes five, and most
  // places that are not the marker fail in the first.
  for (; j + 4 <= marker.size(); j += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marker.data() + j));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) != 0xFFFF) return false;
  }
#endif
  for (; j < marker.size(); ++j)
    if (t[j] != marker[j]) return false;
  return true;
}

// The walk of FirstOf: from `from`, the first position where one of the
// `count` markers matches (the earliest listed on a tie). Where all of them
// share a first character the walk only stops there.
template <typename MatchAt>
int WalkToFirst(std::u32string_view text, std::size_t from, std::size_t count, char32_t lead, bool sameLead,
                std::size_t& at, MatchAt&& matchAt) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (sameLead) {
      i = IndexOf(text, i, lead);
      if (i == text.size()) break;
    }
    for (std::size_t k = 0; k < count; ++k) {
      if (matchAt(i, k)) {
        at = i;
        return static_cast<int>(k);
      }
    }
  }
  return -1;
}

}  // namespace

int HtmlBuffer::FirstOf(std::span<const std::string_view> markers, std::size_t& position) const {
  return FirstOf(MarkerSet(markers), position);
}

HtmlBuffer::MarkerSet::MarkerSet(std::span<const std::string_view> markers) {
  lead_ = kNoLead;
  sameLead_ = true;
  for (std::string_view m : markers) {
    markers_.push_back(text::ToU32(m));
    if (m.empty()) continue;
    any_ = true;
    const char32_t c = markers_.back().front();
    if (lead_ == kNoLead) {
      lead_ = c;
    } else if (c != lead_) {
      sameLead_ = false;
    }
  }
}

int HtmlBuffer::FirstOf(const MarkerSet& markers, std::size_t& position) const {
  position = 0;
  if (!markers.any_) return -1;
  const std::u32string_view text = Whole();
  std::size_t at = 0;
  const int winner = WalkToFirst(text, cursor_, markers.Size(), markers.lead_, markers.sameLead_, at,
                                 [&](std::size_t i, std::size_t k) {
                                   const std::u32string& m = markers.markers_[k];
                                   return !m.empty() && MarkerAt(text, i, m);
                                 });
  if (winner >= 0) position = at - cursor_ + 1;
  return winner;
}

std::size_t HtmlBuffer::FindFrom(const MarkerSet& markers, std::size_t k, std::size_t from) const {
  const std::u32string& m = markers.markers_.at(k);
  if (m.empty()) return kNone;
  return LeadSearch(Whole(), m, from);
}

int FirstFound(std::span<const std::size_t> positions) {
  int best = -1;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] == 0) continue;
    if (best < 0 || positions[i] < positions[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
  }
  return best;
}

}  // namespace velmora
