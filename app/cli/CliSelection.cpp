#include "app/cli/CliSelection.h"

#include <algorithm>

#include "core/clsHorseRace.h"

namespace velmora::cli {

bool LoadDay(mMain& main, DateTime date, std::string& error) {
  main.LoadKaisaiTable(date);
  if (!main.MeetingFileError().empty()) {
    error = main.MeetingFileError();
    return false;
  }
  if (main.Meetings().Count() > 0 && main.Meetings()[0].Date == date) return true;
  main.Meetings().Clear();
  error = "no meeting information for " + date.Format("yyyy-mm-dd") + " (run: velmora-cli meetings --download)";
  return false;
}

std::vector<int> SelectMeetings(std::string_view arg, const mMain& main, std::string& error) {
  std::vector<int> out;
  if (arg == "all") {
    for (int i = 0; i < main.Meetings().Count(); ++i) out.push_back(i);
    return out;
  }
  if (arg.size() == 1 && arg[0] >= '0' && arg[0] <= '2') {
    int i = arg[0] - '0';
    if (i < main.Meetings().Count()) return {i};
  } else {
    clsHorseRace codes;
    for (int i = 0; i < main.Meetings().Count(); ++i) {
      if (codes.GetCourse(main.Meetings()[i].Course) == arg) return {i};
    }
  }
  error = "no meeting " + std::string(arg) + " on that day (use all, 0.." +
          std::to_string(main.Meetings().Count() - 1) + " or a course name)";
  return {};
}

std::vector<int> SelectRaces(std::string_view arg, const KaisaiRecord& meeting, std::string& error) {
  std::vector<int> out;
  if (arg == "all") {
    for (int r = 1; r <= std::min(meeting.RaceNo, kMaxRaces); ++r) out.push_back(r);
    return out;
  }
  int r = 0;
  for (char c : arg) {
    if (c < '0' || c > '9' || r > 100) {
      r = -1;
      break;
    }
    r = r * 10 + (c - '0');
  }
  if (KaisaiRecord::IsRace(r)) return {r};
  error = "not a race number: " + std::string(arg) + " (1..12 or all)";
  return {};
}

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
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end() && !inlineValue) {
      out.flags.push_back(name);
    } else if (std::find(valueNames.begin(), valueNames.end(), name) != valueNames.end()) {
      if (!inlineValue && i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      out.values.emplace_back(name, inlineValue ? *inlineValue : args[++i]);
    } else {
      error = "unknown argument " + args[i];
      return false;
    }
  }
  return true;
}

}  // namespace velmora::cli
