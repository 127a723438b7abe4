// The exporters (PAT98, PAT V50, CSV) over a race whose files the input
// gives. The input is a header line "yyyymmdd course race runners" naming
// the meeting, then the race card 出馬表.RF, the odds オッズ.ODD and the
// results 成績.SEI, separated by the byte 0x1E (a part left out is a file
// that is not there). The seeds are a race's files as the simulated site's
// pages convert to; the fuzzer damages them.
//
// What must hold, whatever the files:
// - nothing is written outside the output folder (the data folder and the
//   rest of the program folder stay as they were; the output folder holds
//   plain files only);
// - a run over a damaged file (racefiles/RaceFileCheck.h) it depends on is
//   a clean refusal: false, the reason kept, nothing written;
// - a run that says it wrote something left a file, and one that wrote
//   something without saying so gave its reason.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "export/clsCsvOdds.h"
#include "export/clsPAT.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/RaceDataStore.h"
#include "racefiles/RaceFileCheck.h"

namespace {

using namespace velmora;
using fuzz::Check;
namespace fs = std::filesystem;

struct Folders {
  fs::path root = fuzz::ScratchFolder("export-fuzz");
  fs::path data = root / "data";
  fs::path out = root / "out";
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Folders& Paths() {
  static const Folders folders;
  return folders;
}

// Every file below the root but the output folder and the log, with its bytes.
std::map<fs::path, std::string> Snapshot() {
  std::map<fs::path, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Paths().root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p == Paths().out || p == Paths().root / "log") {
      it.disable_recursion_pending();
      continue;
    }
    files[p] = it->is_regular_file() ? clsCommon::LoadFile(p) : std::string("<folder>");
  }
  return files;
}

// The output folder's files; each must be a plain file directly in it.
std::size_t OutputFiles() {
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Paths().out, ec)) {
    Check(e.is_regular_file() && !e.is_symlink());
    ++n;
  }
  return n;
}

void ClearOutput() {
  std::error_code ec;
  fs::remove_all(Paths().out, ec);
  fs::create_directories(Paths().out);
}

struct Race {
  KaisaiRecord meeting;
  int race = 1;
  std::string damage[3];  // race card, odds, results: why the check refuses the file
  bool present[3] = {};
};

// "20240520 61 05 12"
KaisaiRecord MeetingOf(std::string_view header, int& race) {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2024, 5, 20);
  m.Course = 61;
  m.RaceNo = kMaxRaces;
  race = 1;
  const std::vector<std::string_view> f = text::Split(header, " ");
  if (f.size() == 4) {
    const std::int32_t ymd = clsCommon::GetLong(f[0]);
    if (ymd >= 19000101 && ymd <= 29991231 && (ymd / 100) % 100 >= 1 && (ymd / 100) % 100 <= 12 && ymd % 100 >= 1 &&
        ymd % 100 <= 28)
      m.Date = DateTime::FromDate(ymd / 10000, (ymd / 100) % 100, ymd % 100);
    m.Course = clsCommon::GetLong(f[1]);
    race = std::clamp<std::int32_t>(clsCommon::GetLong(f[2]), 1, kMaxRaces);
    m.Tou[static_cast<std::size_t>(race - 1)] =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(clsCommon::GetLong(f[3]), 0, kMaxHorses));
  }
  m.StartTime[static_cast<std::size_t>(race - 1)] = m.Date.AddMinutes(15 * 60);
  m.Kai = 3;
  m.Nichi = 2;
  return m;
}

Race WriteRace(std::string_view input) {
  Race r;
  const std::size_t eol = input.find('\n');
  r.meeting = MeetingOf(input.substr(0, eol), r.race);
  input = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
  const std::vector<std::string_view> parts = text::Split(input, "\x1E");
  static constexpr const char* kSuffix[3] = {"出馬表.RF", "オッズ.ODD", "成績.SEI"};
  static constexpr std::string (*kCheck[3])(std::string_view) = {racefile::CheckRaceformText, racefile::CheckOddsText,
                                                                 racefile::CheckSeisekiText};
  const fs::path day = DayFolder(Paths().data, r.meeting.Date);
  fs::create_directories(day);
  const std::string course = clsHorseRace().GetCourse(r.meeting.Course);
  for (std::size_t k = 0; k < 3; ++k) {
    const fs::path file = day / PathFromUtf8(RaceFileName(course, r.race, kSuffix[k]));
    r.present[k] = k < parts.size();
    if (!r.present[k]) continue;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(parts[k].data(), static_cast<std::streamsize>(parts[k].size()));
    r.damage[k] = kCheck[k](text::DecodeCp932(parts[k]));
  }
  return r;
}

// What a run may do: `refuse` when the file it exports is damaged (false,
// the reason kept, nothing written); `quiet` when a file it only takes
// names from is damaged (whatever it writes, the reason is kept); otherwise
// a run that says it wrote left files, and one that wrote without saying so
// gave its reason.
struct Expect {
  bool refuse = false;
  bool noFile = false;
  bool named = false;
};

void CheckRun(const ExportResult& run, Expect e) {
  const bool written = run.written;
  const std::string& error = run.reason;
  const std::size_t files = OutputFiles();
  if (e.refuse) Check(!written && !error.empty());
  if (e.refuse || e.noFile) Check(files == 0);
  if (e.named && written) Check(!error.empty());
  if (written) Check(files > 0);
  if (!written && files > 0) Check(!error.empty());
}

void ExportPat(const Environment& env, const Race& r, std::int32_t format) {
  RaceDataStore store(env);
  clsPAT pat(env, store);
  pat.SetShowErrors(false);
  pat.SetDataFolder(Paths().data);
  Check(pat.SetOutputFolder(Paths().out) && pat.SetPatFormat(format));
  pat.SetTreatJraCode(format == 1 ? 1 : 0);
  const bool card = r.present[0] && !r.damage[0].empty();
  const bool odds = r.present[1] && !r.damage[1].empty();
  const bool results = r.present[2] && !r.damage[2].empty();

  ClearOutput();
  CheckRun(pat.WritePatOdds(r.meeting, r.race), {.refuse = odds, .named = card});
  ClearOutput();
  CheckRun(pat.WritePatRaceform(r.meeting, r.race), {.refuse = card});
  ClearOutput();
  CheckRun(pat.WritePatSeiseki(r.meeting, r.race), {.refuse = results, .named = card});
  ClearOutput();
  const std::vector<KaisaiRecord> table{r.meeting};
  CheckRun(pat.WritePatKaisaiInfo(table), {});
}

void ExportCsv(const Environment& env, const Race& r) {
  RaceDataStore store(env);
  clsCsvOdds csv(env, store);
  csv.SetDataFolder(Paths().data);
  csv.SetFolder(Paths().out);
  csv.SetFileName(Paths().out / "odds.csv");
  ClearOutput();
  // The runner columns come from the race card: a damaged one stops the file.
  const bool odds = r.present[1] && !r.damage[1].empty();
  const bool card = r.present[0] && !r.damage[0].empty();
  CheckRun(csv.WriteCsvOdds(r.meeting, r.race), {.refuse = odds, .noFile = card});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ManualClock clock(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  static ScriptedUserInterface ui;
  static const Environment env{Paths().root, clock, ui};
  std::error_code ec;
  fs::remove_all(Paths().root, ec);
  fs::create_directories(Paths().out);
  ui.messages.clear();

  const Race race = WriteRace(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::map<fs::path, std::string> before = Snapshot();
  ExportPat(env, race, 1);
  ExportPat(env, race, 2);
  ExportCsv(env, race);
  Check(Snapshot() == before);
  return 0;
}
