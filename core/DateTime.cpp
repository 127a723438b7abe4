/*
 * Converts between the day-count serial and civil dates, formats it with pattern letters, and
 * parses the text forms the files use. Every reading of a serial goes through Split, which yields
 * whole days and rounded seconds of the day. Days then pass through the days-from-1970 algorithms,
 * shifted by kEpochOffset to count from 1899-12-30. Unix times only add Japan's fixed offset, so
 * the machine's zone never enters. Parse tries a bare time first, then a date, optionally followed
 * by spaces and a time.
 */
#include "core/DateTime.h"

#include <cmath>

#include "core/Text.h"

namespace velmora {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so that the leap day falls at the end of a year; January and
  // February belong to the year before.
  y -= m <= 2;
  // Floor division, so negative years also fall into the right 400-year era of 146097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: March 1 gives (0 + 2) / 5 + 1 - 1 = 0, and the 153/5 step spreads
  // the 30- and 31-day months.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves the count from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month indices 10 and 11 are January and February, which then take the next year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// FromDate(1970, 1, 1) gives 0 from DaysFromCivil plus this offset, which is 25569.
constexpr std::int64_t kEpochOffset = 25569;  // 1970-01-01 as a day count

// Splits a serial into whole days and seconds of the day, rounded to the
// nearest second. Negative serials count the time forward from the day
// (as the original date type does: -1.25 is 1899-12-29 06:00).
void Split(double serial, std::int64_t& days, std::int64_t& secs) {
  double whole = std::trunc(serial);
  // The fraction is taken as a magnitude: for -1.25 the whole part is -1 and the fraction 0.25, so
  // the time is 06:00.
  double frac = std::fabs(serial - whole);
  days = static_cast<std::int64_t>(whole);
  secs = std::llround(frac * 86400.0);
  // Rounding can reach a whole day; the carry moves one day away from zero, following the sign of
  // the serial.
  if (secs >= 86400) {
    secs -= 86400;
    days += serial < 0 ? -1 : 1;
  }
}

const char* const kJaWeekShort[] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const kJaWeekLong[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
const char* const kEnWeekShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string Pad(int v, int width) {
  // The sign is kept out of the padding, so Pad(-5, 2) gives "-05".
  std::string s = std::to_string(v < 0 ? -v : v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return v < 0 ? "-" + s : s;
}

// Counts a case-insensitive run, so "YYyy" counts as four y's.
std::size_t RunLength(std::string_view p, std::size_t i) {
  std::size_t n = 1;
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
  while (i + n < p.size() && std::tolower(static_cast<unsigned char>(p[i + n])) == c) ++n;
  return n;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  // Years below 100 or above 9999 are invalid, as are days past the month's length.
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Gregorian rule: 2100 has no leap day, 2000 does.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DateTime::FromDate(int year, int month, int day) {
  return DateTime(static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                      kEpochOffset));
}

DateTime DateTime::FromTime(int hour, int minute, int second) {
  return DateTime((hour * 3600.0 + minute * 60.0 + second) / 86400.0);
}

DateTime DateTime::FromCivil(const CivilDateTime& c) {
  double day = FromDate(c.year, c.month, c.day).Serial();
  double t = FromTime(c.hour, c.minute, c.second).Serial();
  // A negative day carries its time as a subtracted fraction, the form Split reads back.
  return DateTime(day < 0 ? day - t : day + t);
}

DateTime DateTime::FromUnixJapan(std::int64_t unixSeconds) { return FromUnixMsJapan(unixSeconds * 1000); }

DateTime DateTime::FromUnixMsJapan(std::int64_t unixMs) {
  constexpr std::int64_t kDayMs = 86400 * 1000;
  const std::int64_t ms = unixMs + kJapanUtcOffsetSeconds * 1000;
  // C++ division truncates toward zero, and the adjustment turns it into floor. For example,
  // -32401 s plus 32400 s is -1000 ms, which gives day -1 and 86399000 ms, so 23:59:59 the day
  // before.
  std::int64_t days = ms / kDayMs;
  std::int64_t msOfDay = ms % kDayMs;
  if (msOfDay < 0) {
    msOfDay += kDayMs;
    --days;
  }
  const double day = static_cast<double>(days + kEpochOffset);
  const double time = static_cast<double>(msOfDay) / static_cast<double>(kDayMs);
  return DateTime(day < 0 ? day - time : day + time);
}

std::int64_t DateTime::ToUnixJapan() const {
  const CivilDateTime c = ToCivil();
  const std::int64_t days = DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
  // Built from the civil fields, so the serial is first rounded to the nearest second.
  return days * 86400 + c.hour * 3600 + c.minute * 60 + c.second - kJapanUtcOffsetSeconds;
}

CivilDateTime DateTime::ToCivil() const {
  std::int64_t days = 0;
  std::int64_t secs = 0;
  Split(serial_, days, secs);
  CivilDateTime c;
  CivilFromDays(days - kEpochOffset, c.year, c.month, c.day);
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

DateTime DateTime::DatePart() const {
  std::int64_t days = 0;
  std::int64_t secs = 0;
  Split(serial_, days, secs);
  return DateTime(static_cast<double>(days));
}

DateTime DateTime::TimePart() const {
  std::int64_t days = 0;
  std::int64_t secs = 0;
  Split(serial_, days, secs);
  return DateTime(static_cast<double>(secs) / 86400.0);
}

int DateTime::DayOfWeek() const {
  std::int64_t days = 0;
  std::int64_t secs = 0;
  Split(serial_, days, secs);
  // 1899-12-30 (day 0) was a Saturday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

std::string DateTime::Format(std::string_view p) const {
  const CivilDateTime c = ToCivil();
  const int wd = DayOfWeek();
  std::string out;
  // Set by an hour letter; it decides whether a following m means minutes.
  bool afterHour = false;
  for (std::size_t i = 0; i < p.size();) {
    char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
    std::size_t n = RunLength(p, i);
    switch (ch) {
      case 'y':
        // Fewer than four y's give the year modulo 100 in two digits, so a single y also prints
        // two.
        out += n >= 4 ? Pad(c.year, 4) : Pad(c.year % 100, 2);
        break;
      case 'm':
        // In "hh:mm" the h sets afterHour and the colon keeps it, so mm prints minutes.
        if (afterHour) {
          out += Pad(c.minute, n >= 2 ? 2 : 1);
        } else {
          out += Pad(c.month, n >= 2 ? 2 : 1);
        }
        break;
      case 'd':
        if (n >= 3) {
          out += kEnWeekShort[wd];
        } else {
          // One d prints the day unpadded and two pad it to two digits; three or more give the
          // English weekday.
          out += Pad(c.day, static_cast<int>(n));
        }
        break;
      case 'h':
        out += Pad(c.hour, n >= 2 ? 2 : 1);
        break;
      case 'n':
        out += Pad(c.minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        out += Pad(c.second, n >= 2 ? 2 : 1);
        break;
      case 'a':
        if (n >= 3) {
          out += n >= 4 ? kJaWeekLong[wd] : kJaWeekShort[wd];
        } else {
          // One or two a's are copied as written.
          out.append(p.substr(i, n));
        }
        break;
      case '"': {
        std::size_t close = p.find('"', i + 1);
        // An unclosed quote copies the rest of the pattern.
        if (close == std::string_view::npos) close = p.size();
        out.append(p.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      default:
        out.append(p.substr(i, n));
        break;
    }
    if (ch == 'h') {
      afterHour = true;
    } else if (ch != ':' && ch != ' ' && !(ch == 'm' && afterHour)) {
      afterHour = false;
    }
    i += n;
  }
  return out;
}

namespace {

// Reads 1..maxDigits decimal digits at s[i]; advances i.
bool ReadNumber(std::string_view s, std::size_t& i, int maxDigits, int& value) {
  std::size_t start = i;
  value = 0;
  // Stops at maxDigits, so "20070313" yields 2007 first and leaves the rest for the compact form.
  while (i < s.size() && i - start < static_cast<std::size_t>(maxDigits) && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    ++i;
  }
  return i > start;
}

bool Expect(std::string_view s, std::size_t& i, std::string_view lit) {
  if (s.substr(i, lit.size()) != lit) return false;
  i += lit.size();
  return true;
}

std::optional<DateTime> ParseDate(std::string_view s, std::size_t& i) {
  std::size_t start = i;
  int y = 0;
  int m = 0;
  int d = 0;
  if (!ReadNumber(s, i, 4, y)) return std::nullopt;
  // Four digits followed straight by a digit mean yyyymmdd, and the run must be exactly eight
  // digits long.
  if (i - start == 4 && i < s.size() && (s[i] >= '0' && s[i] <= '9')) {
    // yyyymmdd
    if (!ReadNumber(s, i, 2, m) || !ReadNumber(s, i, 2, d) || i - start != 8) return std::nullopt;
  } else if (Expect(s, i, "/") || Expect(s, i, "-")) {
    // The first separator must repeat, so "2007/03-13" is rejected.
    char sep = s[i - 1];
    if (!ReadNumber(s, i, 2, m) || !Expect(s, i, std::string_view(&sep, 1)) || !ReadNumber(s, i, 2, d)) return std::nullopt;
  } else if (Expect(s, i, "年")) {
    if (!ReadNumber(s, i, 2, m) || !Expect(s, i, "月") || !ReadNumber(s, i, 2, d) || !Expect(s, i, "日")) return std::nullopt;
    // an optional weekday in brackets: (土) or （土）
    std::size_t save = i;
    if (Expect(s, i, "(") || Expect(s, i, "（")) {
      std::size_t close = s.find(')', i);
      std::size_t closeWide = s.find("）", i);
      // A bracket closed within nine bytes is skipped. Otherwise i returns to the bracket, and
      // Parse rejects the text because a non-space follows the date.
      if (close != std::string_view::npos && close - i <= 9) {
        i = close + 1;
      } else if (closeWide != std::string_view::npos && closeWide - i <= 9) {
        i = closeWide + std::string_view("）").size();
      } else {
        i = save;
      }
    }
  } else {
    return std::nullopt;
  }
  if (i - start < 8 && y < 100) return std::nullopt;
  // Rejects impossible days such as 2007/02/30 and years outside 100..9999.
  if (!IsValidDate(y, m, d)) return std::nullopt;
  return DateTime::FromDate(y, m, d);
}

std::optional<DateTime> ParseTime(std::string_view s, std::size_t& i) {
  int h = 0;
  int mi = 0;
  int se = 0;
  // The hour may have one or two digits, but minutes and seconds need exactly two, so "12:5"
  // fails.
  if (!ReadNumber(s, i, 2, h) || !Expect(s, i, ":")) return std::nullopt;
  std::size_t mStart = i;
  if (!ReadNumber(s, i, 2, mi) || i - mStart != 2) return std::nullopt;
  if (Expect(s, i, ":")) {
    std::size_t sStart = i;
    if (!ReadNumber(s, i, 2, se) || i - sStart != 2) return std::nullopt;
  }
  if (h > 23 || mi > 59 || se > 59) return std::nullopt;
  return DateTime::FromTime(h, mi, se);
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  std::string_view s = text::Trim(text);
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  // A bare time counts only if it takes the whole text; "12:00" gives 0.5 on day 0.
  if (auto t = ParseTime(s, i); t && i == s.size()) return t;
  i = 0;
  auto d = ParseDate(s, i);
  if (!d) return std::nullopt;
  if (i == s.size()) return d;
  // Only spaces may separate the date from the time, and there must be at least one.
  if (s[i] != ' ') return std::nullopt;
  while (i < s.size() && s[i] == ' ') ++i;
  auto t = ParseTime(s, i);
  if (!t || i != s.size()) return std::nullopt;
  // The serials add: 39154 + 0.5 is 2007/03/13 12:00.
  return DateTime(d->Serial() + t->Serial());
}

}  // namespace velmora
