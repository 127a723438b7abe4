#pragma once
// A saved page held once for cursor-style scanning.
//
// The page parsers walk a page from marker to marker: cut up to an anchor,
// take a cell, take the next cell, ... Each step drops the text before the
// cursor. Holding the page once and moving an offset keeps a whole page scan
// linear in its size, where cutting a string copy at every step would make
// it quadratic.
//
// The text is kept as code points, so positions are the 1-based code-point
// positions the parsers count in; every position below is counted in the
// remaining text (the text after the cursor), 0 meaning "not found". A
// tolerant search (letter case, full/half width and hiragana/katakana
// folded) folds the page's characters as it looks at them.
//
// Searches remember where each needle was last found, so asking again for a
// marker that lies far ahead (or is absent) costs nothing until the cursor
// passes it: a parser that tests its whole marker set at every step stays
// linear.
//
// Copies share the page and are cheap; a copy is an independent cursor. Not
// for use from several threads at once.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class HtmlBuffer {
 public:
  HtmlBuffer();
  explicit HtmlBuffer(std::string_view utf8);
  explicit HtmlBuffer(std::u32string codePoints);

  // Upper-cases the remaining text; the cursor then stands at the start of
  // the new page. The meeting and race page parsers compare their markers
  // in upper case.
  void ToUpper();

  // The remaining text.
  std::size_t Length() const { return end_ - cursor_; }
  bool Empty() const { return Length() == 0; }
  std::u32string_view View() const { return Whole().substr(cursor_); }
  std::string Text() const;
  // The first n code points (all when shorter), as UTF-8.
  std::string Left(std::size_t n) const;
  // n code points from 1-based position pos (empty when pos is 0 or past the end).
  std::string Mid(std::size_t pos, std::size_t n) const;

  // Code points dropped since the page was loaded.
  std::size_t Offset() const { return cursor_; }
  // Drops the first n code points (all when shorter).
  void Drop(std::size_t n) { cursor_ += n < Length() ? n : Length(); }
  // The next n code points (all when shorter) as a cursor of their own over
  // the same page, without a copy: it sees nothing beyond them (its text
  // ends there), and moving it leaves this cursor where it is.
  HtmlBuffer Window(std::size_t n) const;

  // 1-based position of needle in the remaining text; 0 when absent or when
  // the needle is empty.
  std::size_t FindExact(std::string_view needle) const;
  std::size_t FindTolerant(std::string_view needle) const;
  std::size_t Find(std::string_view needle, bool tolerant) const {
    return tolerant ? FindTolerant(needle) : FindExact(needle);
  }
  bool Contains(std::string_view needle) const { return FindExact(needle) != 0; }
  // Index (0-based, in the remaining text) of the first of the characters
  // (up to four go quickest) at or after index from; Length() when none.
  std::size_t NextOf(std::u32string_view chars, std::size_t from) const;
  // The code points needle takes where it stands at 1-based position pos of
  // the remaining text; 0 where it does not (or is empty).
  std::size_t LengthAt(std::size_t pos, std::string_view needle) const;
  // FindExact for a needle that is likely close (the end of a cell): the
  // next `window` characters are looked through first, without the
  // bookkeeping of a remembered search.
  std::size_t FindExactNear(std::string_view needle, std::size_t window = 256) const;

  // Exact positions of each marker (0 when absent).
  std::vector<std::size_t> Positions(std::span<const std::string_view> markers) const;
  // The index of the marker that comes first in the remaining text; on equal
  // positions the earlier marker of the list wins; -1 when none is found.
  // One walk from the cursor up to the first match.
  int FirstOf(std::span<const std::string_view> markers) const {
    std::size_t position = 0;
    return FirstOf(markers, position);
  }
  int FirstOf(std::initializer_list<std::string_view> markers) const {
    return FirstOf(std::span<const std::string_view>(markers.begin(), markers.size()));
  }
  // The same, with the winner's 1-based position (0 when none is found).
  int FirstOf(std::span<const std::string_view> markers, std::size_t& position) const;

  // Markers made ready once for a parser that tests the same set at every
  // step: FirstOf then compares code points straight away.
  class MarkerSet {
   public:
    explicit MarkerSet(std::span<const std::string_view> markers);
    std::size_t Size() const { return markers_.size(); }

   private:
    friend class HtmlBuffer;
    std::vector<std::u32string> markers_;
    char32_t lead_ = 0;  // the first character all of them share
    bool sameLead_ = false;
    bool any_ = false;  // at least one marker is not empty
  };
  int FirstOf(const MarkerSet& markers, std::size_t& position) const;
  // The offset (as Offset counts) of the first match of marker k of the set
  // at or after offset `from`, which may lie behind the cursor; npos when
  // there is none. A walk that is not remembered.
  std::size_t FindFrom(const MarkerSet& markers, std::size_t k, std::size_t from) const;

 private:
  struct Page {
    std::u32string text;
  };
  struct CachedFind {
    std::string key;        // the needle as the caller gave it (UTF-8)
    std::u32string needle;  // folded when tolerant
    bool tolerant = false;
    std::size_t from = 0;  // absolute offset the search started at
    std::size_t at = 0;    // absolute offset of the match, npos when absent
    std::uint64_t lastUse = 0;
    std::vector<std::uint8_t> skip;  // tolerant: Horspool shifts for characters below 128
  };

  std::size_t FindAbsolute(std::string_view needle, bool tolerant) const;
  // The page up to the end of this cursor's text.
  std::u32string_view Whole() const { return std::u32string_view(page_->text).substr(0, end_); }

  std::shared_ptr<const Page> page_;
  std::size_t cursor_ = 0;
  std::size_t end_ = 0;  // the page's length, or where a window ends
  mutable std::vector<CachedFind> cache_;
  mutable std::uint64_t uses_ = 0;
};

// Of marker positions (0 = absent), the index of the smallest; on equal
// positions the earliest wins; -1 when all are 0.
int FirstFound(std::span<const std::size_t> positions);

}  // namespace velmora
