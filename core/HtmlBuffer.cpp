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
  std::size_t at = FindAbsolute(text::ToU32(needle), false);
  return at == kNone ? 0 : at - cursor_ + 1;
}

std::size_t HtmlBuffer::FindTolerant(std::string_view needle) const {
  std::size_t at = FindAbsolute(text::FoldTolerant(text::ToU32(needle)), true);
  return at == kNone ? 0 : at - cursor_ + 1;
}

// A remembered search stays valid while the cursor has not passed its match:
// the page never changes, and no match lies between where that search began
// and where it found one.
std::size_t HtmlBuffer::FindAbsolute(std::u32string needle, bool tolerant) const {
  if (needle.empty() || Empty()) return kNone;
  auto entry = std::find_if(cache_.begin(), cache_.end(),
                            [&](const CachedFind& e) { return e.tolerant == tolerant && e.needle == needle; });
  if (entry != cache_.end() && entry->from <= cursor_ && (entry->at == kNone || entry->at >= cursor_)) {
    entry->lastUse = ++uses_;
    return entry->at;
  }
  std::u32string_view hay = page_->text;
  if (tolerant) {
    std::call_once(page_->foldOnce, [this] { page_->folded = text::FoldTolerant(page_->text); });
    hay = page_->folded;
  }
  std::size_t at = hay.find(needle, cursor_);
  if (entry == cache_.end()) {
    if (cache_.size() < kCacheEntries) {
      entry = cache_.emplace(cache_.end());
    } else {
      entry = std::min_element(cache_.begin(), cache_.end(),
                               [](const CachedFind& a, const CachedFind& b) { return a.lastUse < b.lastUse; });
    }
    entry->needle = std::move(needle);
    entry->tolerant = tolerant;
  }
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
