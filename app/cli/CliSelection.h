#pragma once
// Choosing a day, meetings and races on the command line, shared by the
// commands that work on race files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CliCommand.h"
#include "program/MeetingDownload.h"
#include "program/mMain.h"
#include "spat4/clsSPAT4.h"

namespace velmora::cli {

// The meeting table of `date`: its KaisaiInfo.KAI, or the saved meeting page
// when that is of the same day. False (with the reason) when there is none
// or the day's file is damaged.
bool LoadDay(mMain& main, DateTime date, std::string& error);

// "all", a table index (0..2) or a course name (大井); empty on a bad value.
std::vector<int> SelectMeetings(std::string_view arg, const mMain& main, std::string& error);
// "all" (1..RaceNo) or one race number 1..12.
std::vector<int> SelectRaces(std::string_view arg, const KaisaiRecord& meeting, std::string& error);

// For the commands that work on one race: --meeting all, --race all.
std::string OneMeetingText();
std::string OneRaceText();

// The arguments "--name value" of a command, checked against the names it
// takes; flags (no value) are listed in `flags`.
struct CommandArgs {
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> flags;
  std::optional<std::string> Get(std::string_view name) const;
  bool Has(std::string_view flag) const;
};
bool ParseCommandArgs(const std::vector<std::string>& args, const std::vector<std::string_view>& valueNames,
                      const std::vector<std::string_view>& flagNames, CommandArgs& out, std::string& error);

// After a text of the windows that sends the user to the settings for the
// login (none set, refused, too long a subscriber number): a line with the
// terminal's way there. Empty after any other failure.
std::string AccountHint(MeetingFailure failure);
std::string AccountHint(LoginFailure failure);
// No login in the settings: said before anything is sent.
std::string NoAccountText();

}  // namespace velmora::cli
