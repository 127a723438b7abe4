#pragma once
// The values of the settings file, one field per key, named as the key and
// holding its default. The folder defaults depend on the program folder and
// come from DefaultSettings (program/SettingsFile.h).

#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace velmora {

struct Settings {
  // [Position]
  std::int32_t OddsLEFT = 0;  // odds browser window position
  std::int32_t OddsTOP = 0;
  DateTime LastDate;  // date of the meetings last shown; zero = none
  // [Folder] (UTF-8 paths)
  std::string Data;     // root of the per-date tree; program folder + "/data/"
  std::string Archive;  // day archives; program folder + "/archive"
  // [Pat]
  std::string Output1;    // PAT98 output folder; the program folder
  std::string Output2;    // PAT V50 output folder; the program folder
  std::int32_t PAT1 = 0;  // 1 = write PAT98 files
  std::int32_t PAT2 = 0;  // 1 = write PAT V50 files
  // [Network] (kept and edited; the HTTP client uses fixed values)
  std::int32_t TimeOut1 = 15;  // connect time-out, seconds
  std::int32_t TimeOut2 = 30;  // receive time-out, seconds
  std::int32_t DialUp = 0;
  std::int32_t Proxy = 0;
  // [Option]
  std::int32_t Option1 = 1;  // PAT course codes
  std::int32_t Option2 = 0;  // write PAT odds after each race's download
  std::int32_t Option3 = 0;  // mouse wheel in the odds browser
  std::int32_t Option4 = 0;  // keep downloaded pages after conversion
  std::int32_t Option5 = 0;
  std::int32_t Font = 1;          // index into FontSizes
  std::int32_t LoginWait = 5000;  // ms before typing the login keys
  std::string UserUrl;
  // [History], written only when set: the odds history (history/).
  std::int32_t HistoryUpdate = 0;  // 1 = update the history after each unattended download pass
  std::string HistoryDb;           // its database (file, sqlite:FILE, postgresql://...); empty: history.sqlite3
  // [PrivateInfo]: never log, print or show these.
  std::int32_t ID = 0;    // subscriber number (up to 8 digits); 0 = not set
  std::int32_t Pass = 0;  // PIN (0-9999), stored scrambled; 0 = not set
  DateTime Birth;         // user ID: the birth date; zero = not set
};

}  // namespace velmora
