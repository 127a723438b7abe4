/*
 * Turns command-line text into a day, meetings and races, and parses the named arguments of a
 * command. LoadDay has to run first: SelectMeetings reads the table it loads into mMain, and
 * SelectRaces is given one of that table's records. On a bad value each selector returns an empty
 * vector and fills `error`, so callers test for emptiness. ParseCommandArgs collects values and
 * flags in the order given into CommandArgs, which Get and Has then search.
 */
#include "app/cli/CliSelection.h"

#include <algorithm>

#include "core/clsHorseRace.h"
#include "program/ActionMessages.h"

namespace velmora::cli {

bool LoadDay(mMain& main, DateTime date, std::string& error) {
  main.LoadKaisaiTable(date);
  if (!main.MeetingFileError().empty()) {
    error = main.MeetingFileError();
    return false;
  }
  // The loaded table counts only when its first meeting falls on the requested date. Otherwise it
  // is cleared, so no other day's meetings are left behind for the selectors.
  if (main.Meetings().Count() > 0 && main.Meetings()[0].Date == date) return true;
  main.Meetings().Clear();
  error = date.Format("yyyy年mm月dd日") + ": " + std::string(kNoMeetingsText) + " (velmora-cli meetings --download)";
  return false;
}

std::vector<int> SelectMeetings(std::string_view arg, const mMain& main, std::string& error) {
  std::vector<int> out;
  if (arg == "all") {
    for (int i = 0; i < main.Meetings().Count(); ++i) out.push_back(i);
    return out;
  }
  // A single digit 0..2 is an index and is accepted only below the meeting count. For example, "2"
  // with two meetings falls through to the error. Any other text is compared with each meeting's
  // course name.
  if (arg.size() == 1 && arg[0] >= '0' && arg[0] <= '2') {
    int i = arg[0] - '0';
    if (i < main.Meetings().Count()) return {i};
  } else {
    clsHorseRace codes;
    for (int i = 0; i < main.Meetings().Count(); ++i) {
      if (codes.GetCourse(main.Meetings()[i].Course) == arg) return {i};
    }
  }
  // The max(..., 0) keeps the range text "0～0" for an empty table instead of "0～-1".
  error = BadValueText("--meeting", arg,
                       "この日の開催の番号 (0～" + std::to_string(std::max(main.Meetings().Count() - 1, 0)) +
                           ")、競馬場名 (大井など) か all");
  return {};
}

std::vector<int> SelectRaces(std::string_view arg, const KaisaiRecord& meeting, std::string& error) {
  std::vector<int> out;
  if (arg == "all") {
    // "all" stops at kMaxRaces even when the meeting's RaceNo is larger.
    for (int r = 1; r <= std::min(meeting.RaceNo, kMaxRaces); ++r) out.push_back(r);
    return out;
  }
  int r = 0;
  for (char c : arg) {
    // A non-digit sets -1, and once r passes 100 the next digit does too, so "1234" ends as -1
    // without overflow. An empty argument leaves r at 0 for IsRace to judge.
    if (c < '0' || c > '9' || r > 100) {
      r = -1;
      break;
    }
    r = r * 10 + (c - '0');
  }
  if (KaisaiRecord::IsRace(r)) return {r};
  error = BadValueText("--race", arg, "1～12 のレース番号か all");
  return {};
}

std::string OneMeetingText() { return BadValueText("--meeting", "all", "開催を1つ (番号か競馬場名)"); }

std::string OneRaceText() { return BadValueText("--race", "all", "1～12 のレース番号"); }

std::string AccountHint(MeetingFailure failure) {
  const bool login = failure == MeetingFailure::NoAccount || failure == MeetingFailure::BadMemberID ||
                     failure == MeetingFailure::Refused;
  return login ? "\n" + std::string(kLoginHint) : std::string();
}

std::string AccountHint(LoginFailure failure) {
  const bool login = failure == LoginFailure::BadMemberID || failure == LoginFailure::NoMeeting ||
                     failure == LoginFailure::None;
  return login ? "\n" + std::string(kLoginHint) : std::string();
}

std::string NoAccountText() { return std::string(kNoAccountText) + "\n" + std::string(kLoginHint); }

// The first match wins, so a name given twice keeps its first value.
std::optional<std::string> CommandArgs::Get(std::string_view name) const {
  for (const auto& [k, v] : values) {
    if (k == name) return v;
  }
  return std::nullopt;
}

bool CommandArgs::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool ParseCommandArgs(const std::vector<std::string>& args, const std::vector<std::string_view>& valueNames,
                      const std::vector<std::string_view>& flagNames, CommandArgs& out, std::string& error) {
  auto named = [](const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only arguments starting with "--" are split, and only at the first '='. "--race=4" becomes
    // "--race" with "4", and "--date=" gives an empty value that is rejected below.
    if (auto eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (named(flagNames, name)) {
      if (inlineValue) {
        error = FlagValueText(name);
        return false;
      }
      out.flags.push_back(name);
    } else if (named(valueNames, name)) {
      // A value name given last without '=' has nothing to take.
      if (!inlineValue && i + 1 >= args.size()) {
        error = MissingValueText(name);
        return false;
      }
      // The next argument is taken as the value whatever it looks like, even another "--name".
      std::string value = inlineValue ? *inlineValue : args[++i];
      if (value.empty()) {
        error = MissingValueText(name);
        return false;
      }
      out.values.emplace_back(name, std::move(value));
    } else {
      // The argument is reported as typed, including any "=value" part.
      error = UnknownOptionText(args[i]);
      return false;
    }
  }
  return true;
}

}  // namespace velmora::cli
