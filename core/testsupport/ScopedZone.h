#pragma once
// Runs a stretch of a test as if the machine kept another zone's time: sets
// TZ (and tells the C library) until the object goes, then puts back what
// was there.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velmora::test {

class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// Zones far from Japan's on either side (the first two), one that keeps
// daylight saving time, UTC and Japan's own.
inline constexpr const char* kTestZones[] = {"Etc/GMT+12", "Pacific/Kiritimati", "America/New_York", "UTC",
                                             "Asia/Tokyo"};

}  // namespace velmora::test
