#include "core/HtmlBuffer.h"

#include <algorithm>
#include <utility>

#include "core/Text.h"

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
}

void HtmlBuffer::ToUpper() { *this = HtmlBuffer(text::ToUpper(Text())); }

std::string HtmlBuffer::Text() const { return text::FromU32(View()); }

std::string HtmlBuffer::Left(std::size_t n) const { return text::FromU32(View().substr(0, n)); }

std::string HtmlBuffer::Mid(std::size_t pos, std::size_t n) const {
  if (pos == 0 || pos > Length()) return {};
  return text::FromU32(View().substr(pos - 1, n));
}

void HtmlBuffer::Drop(std::size_t n) { cursor_ += std::min(n, Length()); }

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

std::size_t Horspool(std::u32string_view hay, std::u32string_view needle, std::size_t from,
                     const std::vector<std::uint8_t>& skip) {
  const std::size_t m = needle.size();
  if (skip.size() != 129) return hay.find(needle, from);
  if (hay.size() < m) return kNone;
  const char32_t last = needle[m - 1];
  const std::size_t otherShift = skip[128];
  for (std::size_t i = from; i + m <= hay.size();) {
    const char32_t c = hay[i + m - 1];
    if (c == last && hay.compare(i, m - 1, needle.data(), m - 1) == 0) return i;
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
    skip = Shifts(needle);
  }
  std::u32string_view hay = page_->text;
  if (tolerant) {
    std::call_once(page_->foldOnce, [this] { page_->folded = text::FoldTolerant(page_->text); });
    hay = page_->folded;
  }
  std::size_t at = Horspool(hay, needle, cursor_, skip);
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

int HtmlBuffer::FirstOf(std::span<const std::string_view> markers) const {
  std::vector<std::size_t> positions = Positions(markers);
  return FirstFound(positions);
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
