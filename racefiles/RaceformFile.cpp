/*
 * Writes and reads 出馬表.RF. Build emits comment lines, the [RaceInfo] keys, then one [HorseInfo]
 * block per horse 1..Tou, with Tou clamped to 0..kMaxHorses and free text flattened to one line.
 * Read upper-cases each line, strips comments and splits it at "=". It passes keys to ReadRaceKey
 * until a line holding [HORSEINFO], then to ReadHorseKey, where each UMA line picks the entry the
 * following keys fill. The first malformed value stops the read with a line-labelled error.
 */
#include "racefiles/RaceformFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "racefiles/RaceFileText.h"

namespace velmora {
namespace {

std::string Num(std::int64_t v) { return std::to_string(v); }
std::string HalfWidth(std::string_view v) { return text::Narrow(racefile::OneLine(v)); }

// Reads one key of the [RaceInfo] part. Returns the description of a
// malformed value, empty when the line was read.
std::string ReadRaceKey(const racefile::KeyValue& kv, const KaisaiRecord& meeting, int race, RaceInfo& out,
                        DateTime& updateStamp) {
  const std::string& k = kv.key;
  const std::string& v = kv.value;
  if (k == "DATE") {
    if (auto d = DateTime::Parse(v)) out.Date = *d;
  } else if (k == "COURSE") {
    out.Course = clsCommon::GetLong(v, 1, 2);
  } else if (k == "RACENO") {
    out.RaceNo = clsCommon::GetLong(v, 1, 2);
  } else if (k == "TOU") {
    const std::int32_t tou = clsCommon::GetLong(v, 1, 2);
    // A field size outside 0..kMaxHorses stops the read with this description, and out.Tou is left
    // unset by this line.
    if (tou < 0 || tou > kMaxHorses) return "TOU=" + v + " は頭数の範囲外です";
    out.Tou = tou;
  } else if (k == "KAISAI") {
    out.Kai = clsCommon::GetLong(v, 1, 2);
    out.Nichi = clsCommon::GetLong(v, 3, 2);
  } else if (k == "STARTTIME") {
    auto t = DateTime::Parse(v);
    // "00:00" or an unparsable time falls back to the meeting's start time for the race, or to
    // DateTime() when IsRace rejects it. A read time is put on out.Date, so Date must come before
    // StartTime, as Build writes them.
    if (v != "00:00" && t) {
      out.StartTime = DateTime(out.Date.DatePart().Serial() + DateTime::FromTime(t->Hour(), t->Minute()).Serial());
    } else {
      out.StartTime = KaisaiRecord::IsRace(race) ? meeting.StartTime[KaisaiRecord::Slot(race)] : DateTime();
    }
  } else if (k == "NAME") {
    out.Name = v;
  } else if (k == "JOKEN") {
    out.Joken = v;
  } else if (k == "TRACK" || k == "TRUCK") {
    out.Track = v;
  } else if (k == "DISTANCE") {
    out.Distance = clsCommon::GetLong(v, 1, 4);
  } else if (k == "WEATHER") {
    out.Weather = clsCommon::GetLong(v, 1, 1);
  } else if (k == "BABA") {
    out.Baba = clsCommon::GetLong(v, 1, 1);
  } else if (k == "UPDATE") {
    if (auto d = DateTime::Parse(v)) updateStamp = *d;
  }
  // Unknown keys are ignored, and so are lines without "=", whose key is empty.
  return {};
}

// Reads one key of the [HorseInfo] part into entry e (which UMA moves).
std::string ReadHorseKey(const racefile::KeyValue& kv, HorseInfo& h, std::size_t& e, bool& horseRead) {
  const std::string& k = kv.key;
  const std::string& v = kv.value;
  if (k == "UMA") {
    std::int32_t n = clsCommon::GetLong(v, 1, 2);
    if (n < 1 || n > kMaxHorses) return "UMA=" + v + " は馬番の範囲外です";
    // Keys before the first UMA fill entry 0; horseRead turns true only on a valid number.
    e = static_cast<std::size_t>(n - 1);
    horseRead = true;
  } else if (k == "WAKU") {
    h.Waku[e] = clsCommon::GetLong(v);
  } else if (k == "NAME") {
    h.Name[e] = v;
  } else if (k == "SEX") {
    h.Sex[e] = v;
  } else if (k == "JOCKEY") {
    h.Jockey[e] = v;
  } else if (k == "TRAINER") {
    h.Trainer[e] = v;
  } else if (k == "HANDE") {
    auto n = ParseNumber(v);
    if (!n) return "HANDE=" + v + " は数値ではありません";
    double r = std::nearbyint(*n);
    // The range check keeps the cast from overflowing; a value such as 1e12 is an error instead.
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
      return "HANDE=" + v + " は範囲外です";
    h.Hande[e] = static_cast<std::int32_t>(r);
  } else if (k == "WEIGHT1") {
    h.Weight1[e] = clsCommon::GetLong(v, 1, 3);
  } else if (k == "WEIGHT2") {
    // A number is stored, a value with 初 becomes kFirstWeighing, and anything else leaves the
    // entry unchanged.
    if (ParseNumber(v)) {
      h.Weight2[e] = clsCommon::GetLong(v);
    } else if (v.find("初") != std::string::npos) {
      h.Weight2[e] = kFirstWeighing;
    }
  }
  return {};
}

}  // namespace

std::string RaceformFile::MakeScratchList(const RaceInfo& info) {
  std::string list;
  // Only horses 1..Tou appear: horses 3 and 7 scratched give "03,07", and none gives "00".
  const int tou = std::clamp(info.Tou, 0, kMaxHorses);
  for (int n = 1; n <= tou; ++n) {
    if (info.Horse.Scratch[static_cast<std::size_t>(n - 1)] != 1) continue;
    if (!list.empty()) list += ",";
    list += FormatZeroPad(n, 2);
  }
  return list.empty() ? "00" : list;
}

std::string RaceformFile::Build(const RaceInfo& info, DateTime now) {
  // The same now stamps the 作成日 line and Update, which Read returns as updateStamp.
  const std::string today = now.Format("yyyy/mm/dd");
  const std::string time = now.Format("hh:nn");
  racefile::LineWriter w;
  w.Line(";ベルモラ for SPAT4 出馬表ファイル Version 1.10");
  w.Line(";作成日:" + today + "  " + time);
  w.Line("[RaceInfo]");
  w.Line("Date=" + info.Date.Format("yyyy/mm/dd"));
  w.Line("Course=" + Num(info.Course));
  w.Line("RaceNo=" + Num(info.RaceNo));
  w.Line("Tou=" + Num(info.Tou));
  w.Line("Kaisai=" + FormatZeroPad(info.Kai, 2) + FormatZeroPad(info.Nichi, 2));
  w.Line("Name=" + HalfWidth(info.Name));
  w.Line("Joken=" + HalfWidth(info.Joken));
  w.Line("Track=" + racefile::OneLine(info.Track));
  w.Line("Distance=" + Num(info.Distance));
  w.Line("StartTime=" + info.StartTime.Format("hh:nn"));
  w.Line("Weather=" + Num(info.Weather));
  w.Line("Baba=" + Num(info.Baba));
  w.Line("Scratch=" + MakeScratchList(info));
  w.Line("Update=" + today + " " + time);
  w.Empty();
  w.Line("[HorseInfo]");
  const HorseInfo& h = info.Horse;
  const int tou = std::clamp(info.Tou, 0, kMaxHorses);
  for (int n = 1; n <= tou; ++n) {
    const auto e = static_cast<std::size_t>(n - 1);
    w.Line("Uma=" + FormatZeroPad(n, 2));
    w.Line("Waku=" + Num(h.Waku[e]));
    w.Line("Name=" + HalfWidth(h.Name[e]));
    w.Line("Sex=" + racefile::OneLine(h.Sex[e]));
    w.Line("Jockey=" + HalfWidth(h.Jockey[e]));
    w.Line("Hande=" + Num(h.Hande[e]));
    w.Line("Weight1=" + Num(h.Weight1[e]));
    // kFirstWeighing is written as 初, which ReadHorseKey maps back.
    w.Line("Weight2=" + (h.Weight2[e] == kFirstWeighing ? std::string("初") : Num(h.Weight2[e])));
    w.Line("Trainer=" + racefile::OneLine(h.Trainer[e]));
    w.Empty();
  }
  return w.Text();
}

bool RaceformFile::Read(std::string_view utf8Text, const KaisaiRecord& meeting, int race, RaceInfo& out,
                        DateTime& updateStamp, std::string& error) {
  out = RaceInfo{};
  error.clear();
  bool horseSection = false;
  bool horseRead = false;
  std::size_t entry = 0;
  const std::vector<std::string_view> lines = text::SplitLines(utf8Text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Upper-casing the whole line makes key matching case-blind but upper-cases the values too.
    const std::string line = clsCommon::EraseComment(text::ToUpper(lines[i]));
    // Once a line holds [HORSEINFO], every later line is read as a horse key.
    if (line.find("[HORSEINFO]") != std::string::npos) horseSection = true;
    const racefile::KeyValue kv = racefile::SplitKeyValue(line);
    std::string problem =
        horseSection ? ReadHorseKey(kv, out.Horse, entry, horseRead) : ReadRaceKey(kv, meeting, race, out, updateStamp);
    if (!problem.empty()) {
      // The first malformed value stops the read, labelled with its 1-based line.
      error = racefile::LineLabel(i) + problem;
      break;
    }
  }
  // True means a valid UMA line was read; it can come with error holding a later line's problem.
  return horseRead;
}

}  // namespace velmora
