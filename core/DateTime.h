#pragma once
// The program's date-time value: a day count since 1899-12-30 in Japan time
// (UTC+9 all year: the races, the site's sale hours and every post time are
// Japan's, whatever zone the machine runs in), whose fraction is the time of
// day (0.5 is noon). The value 0 is the empty
// date. Race files, the meeting information and the settings store dates in
// this form, and time arithmetic ("10 minutes before post time") is done on
// it directly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Japan's offset from UTC; Japan keeps no daylight saving time.
inline constexpr std::int64_t kJapanUtcOffsetSeconds = 9 * 3600;

struct CivilDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr explicit DateTime(double serial) : serial_(serial) {}

  static DateTime FromDate(int year, int month, int day);
  static DateTime FromTime(int hour, int minute, int second = 0);
  static DateTime FromCivil(const CivilDateTime& c);
  // Japan time of an instant given as seconds (milliseconds) since the Unix
  // epoch. The machine's zone plays no part.
  static DateTime FromUnixJapan(std::int64_t unixSeconds);
  static DateTime FromUnixMsJapan(std::int64_t unixMs);

  constexpr double Serial() const { return serial_; }
  constexpr bool IsEmpty() const { return serial_ == 0.0; }
  // Rounded to the nearest second.
  CivilDateTime ToCivil() const;
  DateTime DatePart() const;   // the day, time of day 0
  DateTime TimePart() const;   // the time of day, on day 0
  int Year() const { return ToCivil().year; }
  int Month() const { return ToCivil().month; }
  int Day() const { return ToCivil().day; }
  int Hour() const { return ToCivil().hour; }
  int Minute() const { return ToCivil().minute; }
  int Second() const { return ToCivil().second; }
  // 0 = Sunday ... 6 = Saturday.
  int DayOfWeek() const;
  // Seconds since the Unix epoch, the value taken as Japan time.
  std::int64_t ToUnixJapan() const;

  DateTime AddDays(double days) const { return DateTime(serial_ + days); }
  DateTime AddMinutes(double minutes) const { return DateTime(serial_ + minutes / 1440.0); }
  DateTime AddSeconds(double seconds) const { return DateTime(serial_ + seconds / 86400.0); }

  // Formats with the pattern letters of the original design:
  //   yyyy yy  year;  m mm month (minutes right after h/hh);  d dd day;
  //   h hh hour;  n nn minute;  s ss second;  aaa / aaaa Japanese weekday
  //   (日 / 日曜日); ddd English short weekday. Anything else is copied;
  //   text in double quotes is copied without its quotes.
  std::string Format(std::string_view pattern) const;

  // "Reads as a date or time": yyyy/m/d, yyyy-m-d, yyyy年m月d日 (a weekday in
  // brackets may follow), yyyymmdd, h:mm, h:mm:ss, and a date followed by a
  // space and a time. Nothing else.
  static std::optional<DateTime> Parse(std::string_view text);

  friend constexpr bool operator==(DateTime a, DateTime b) { return a.serial_ == b.serial_; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.serial_ <=> b.serial_; }

 private:
  double serial_ = 0.0;
};

// Common formats.
inline std::string FormatYmdSlash(DateTime d) { return d.Format("yyyy/mm/dd"); }
inline std::string FormatYmd(DateTime d) { return d.Format("yyyymmdd"); }
inline std::string FormatHm(DateTime d) { return d.Format("hh:nn"); }
inline std::string FormatHms(DateTime d) { return d.Format("hh:nn:ss"); }

// Days in the month of the given year (1..12).
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

}  // namespace velmora
