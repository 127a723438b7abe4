#pragma once
// The program's toolbox: the lines of its INI-like files, values cut out of
// saved pages, fixed-width fields of the export formats, flag words, the
// ranking sort, folders, file times and whole-file reading.
//
// Text is UTF-8; positions and lengths count code points, 1-based, 0 meaning
// "not found", unless a byte width (code page 932) is named. Trimming removes
// ASCII spaces only; the ideographic space is text.
//
// Saved pages are scanned with a cursor: CutHtmlText moves it past an anchor,
// GetHtmlText takes the text between two markers and moves it past the
// second. Pages go in an HtmlBuffer (linear scans); the std::string forms
// copy the rest of the text on every call and suit short texts such as a
// table row. Where a separator is passed as a modifiable std::string, the
// tolerant search (InstrHtml) may replace it by the spelling it found.
//
// Nothing here throws: failures give 0, the empty text or false; only
// MakeFolders writes to the log.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/DateTime.h"
#include "core/Environment.h"
#include "core/HtmlBuffer.h"
#include "core/RegularFile.h"
#include "core/clsLog.h"

namespace velmora {

class clsCommon {
 public:
  explicit clsCommon(const Environment& env);

  // --- Lines of the program's files -------------------------------------

  // Splits at Separator (the first search tolerant, the later ones exact).
  // The text and the rest after every separator are trimmed, so a piece
  // keeps only the spaces before its separator. pieces[k - 1] is piece k;
  // the vector has at least 10 slots. Returns the number of pieces, counting a
  // last empty one after a trailing separator; the empty text gives 1.
  static std::int32_t SeparateString(std::string_view szSrc, std::vector<std::string>& pieces,
                                     std::string_view Separator);
  // The line without its ";" comment, the part after a TAB and double quotes.
  static std::string EraseComment(std::string_view szSrc);
  // The number in the text (size <= 0: the whole text, else size code points
  // from start); halves to even; 0 when it is no number or outside 32 bits.
  static std::int32_t GetLong(std::string_view szSrc, std::int32_t start = 1, std::int32_t size = 0);
  static float GetSingle(std::string_view szSrc, std::int32_t start = 1, std::int32_t size = 0);
  // Right- or left-aligned in `length` bytes of code page 932. A double-byte
  // character cut in half at the edge becomes a space, so the byte width is
  // always `length`.
  static std::string TrimRight(std::string_view szSrc, std::int32_t length);
  static std::string TrimLeft(std::string_view szSrc, std::int32_t length);
  // Without line feeds (carriage returns stay); a text of nothing else comes back as it was.
  static std::string RemoveLF(std::string_view text);
  // The pieces between TABs, trimmed and joined; a text of nothing else comes back as it was.
  static std::string RemoveTAB(std::string_view szSrc);

  // --- Saved pages --------------------------------------------------------

  // The text without markup, "&nbsp;" (any case) as a space, trimmed.
  static std::string RemoveTag(std::string_view szSrc);
  // Tolerant position of needle; when absent, the needle with one of its
  // single spaces doubled (first gap first) is tried, and the first spelling
  // found replaces needle. 0 when not found.
  static std::size_t InstrHtml(std::string_view text, std::string& needle);
  static std::size_t InstrHtml(const HtmlBuffer& text, std::string& needle);

  // The text from Separator1 through the first character of Separator2
  // (markup removed unless Tag); the cursor moves past Separator2.
  // FuzyMode true finds Separator1 exactly, false with InstrHtml. When
  // Separator1 is absent nothing changes; when Separator2 is absent the
  // result is empty and the cursor, standing at Separator1, moves on by
  // length(Separator2) - 1. Separator2 is always found exactly.
  static std::string GetHtmlText(HtmlBuffer& szSrc, std::string& Separator1, std::string_view Separator2, bool FuzyMode,
                                 bool Tag);
  static std::string GetHtmlText(HtmlBuffer& szSrc, std::string_view Separator1, std::string_view Separator2,
                                 bool FuzyMode, bool Tag);
  static std::string GetHtmlText(std::string& szSrc, std::string& Separator1, std::string_view Separator2,
                                 bool FuzyMode, bool Tag);
  static std::string GetHtmlText(std::string& szSrc, std::string_view Separator1, std::string_view Separator2,
                                 bool FuzyMode, bool Tag);
  // Moves the cursor past Separator. FuzyMode true finds it with InstrHtml,
  // false exactly (the opposite sense to GetHtmlText). Absent: no change.
  static void CutHtmlText(HtmlBuffer& szSrc, std::string& Separator, bool FuzyMode);
  static void CutHtmlText(HtmlBuffer& szSrc, std::string_view Separator, bool FuzyMode);
  static void CutHtmlText(std::string& szSrc, std::string& Separator, bool FuzyMode);
  static void CutHtmlText(std::string& szSrc, std::string_view Separator, bool FuzyMode);
  // As GetHtmlText with the start given as a position (<= 0: empty result,
  // no change) and markup always removed.
  static std::string GetHtmlLine(HtmlBuffer& szSrc, std::int64_t start, std::string_view marker);
  static std::string GetHtmlLine(std::string& szSrc, std::int64_t start, std::string_view marker);

  // --- Flag words and sorting ----------------------------------------------

  // Bits 1..31; any other bit reads as clear and is never changed.
  static bool GetBit(std::int32_t value, std::int32_t bit);
  static std::int32_t SetBit(std::int32_t value, std::int32_t bit, bool flag);
  // 31 characters "0"/"1", bit 31 first.
  static std::string BitToString(std::int32_t value);
  static void Swaplong(std::int32_t& a, std::int32_t& b);
  // Sorts target[startNo..endNo] (array indexes, inclusive), Index moving in
  // step; SortMode 1 ascending, 2 descending. Not stable: equal keys end in
  // the order the middle-pivot partition gives them, which the rankings
  // rely on. A range outside either array, or another mode, changes nothing.
  static void QuickSort(std::span<std::int32_t> target, std::span<std::int32_t> Index, std::int32_t startNo,
                        std::int32_t endNo, std::int32_t SortMode);

  // --- Paths and files -----------------------------------------------------

  // Up to and including the last "/"; the whole text when there is none.
  static std::string GetPath(std::string_view szSRCPath);
  // After the last "/"; the whole text when there is none.
  static std::string GetFilename(std::string_view szSRCPath);
  // path + "/" (unless path ends in one or is empty) + file.
  static std::string ConcatenateFilePath(std::string_view path, std::string_view file);
  // Creates every missing folder of the path. The last piece is taken for a
  // file name when it holds "."; a path ending in "/" names folders only. A
  // failure is logged ("MakeFolder") and gives false; folders made before it
  // remain. Relative paths are relative to the working folder.
  bool MakeFolders(const std::filesystem::path& szSRCPath);
  // Sets the modification and access times of an existing file to mDate
  // taken as Japan time; a file that cannot be opened for writing is left.
  static void ChangeFileTime(const std::filesystem::path& szFile, DateTime mDate);
  // Whether a file or folder exists; a relative path is looked up in the
  // program folder.
  bool IsExists(const std::filesystem::path& path) const;
  // The whole file decoded from code page 932, line breaks unchanged; the
  // empty text when it is missing or unreadable. Only a regular file of at
  // most maxBytes is read (core/RegularFile.h); `refused` (when given) says
  // why a file that is there was not read, and is empty otherwise.
  static std::string LoadFile(const std::filesystem::path& file, std::size_t maxBytes = filelimit::kSavedPage,
                              std::string* refused = nullptr);

  // --- Dates and numbers ---------------------------------------------------

  // "hhmm" at position start; the empty date-time when it is no time of day.
  static DateTime GetTime(std::string_view szSrc, std::int32_t start = 1);
  // "yyyymmdd" at position start; the empty date-time when it is no date.
  static DateTime GetDate(std::string_view szSrc, std::int32_t start = 1);
  // A date and/or time text; the empty date-time when it reads as neither.
  static DateTime GetDateTime(std::string_view szSrc);
  // Away from zero to a whole number: 2.1 -> 3, -2.1 -> -3.
  static double RoundUp(double value);
  // To the nearest whole number, halves away from zero: 2.5 -> 3, -2.5 -> -3.
  static double RoundOff(double value);
  // number / max; 0 when max <= 0.
  static double GetRatio(double number, double max);
  // Days in the month of the date.
  static std::int32_t GetLastDay(DateTime date);
  // True when bottom <= value <= top; otherwise value becomes def.
  template <typename T>
  static bool IsBound(T& value, std::type_identity_t<T> bottom, std::type_identity_t<T> top,
                      std::type_identity_t<T> def) {
    if (bottom <= value && value <= top) return true;
    value = def;
    return false;
  }
  // flag + 1, wrapping to 0 past max.
  static void SwitchFlag(std::int32_t& flag, std::int32_t max);
  // The clock's millisecond tick count.
  std::int64_t GetPerformance() const;

 private:
  const Environment& env_;
  clsLog log_;
};

}  // namespace velmora
