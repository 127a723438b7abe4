#include "app/cli/CliCommand.h"

namespace velmora::cli {

int CliContext::Fail(std::string_view message, int status) const {
  err << "velmora-cli: " << message << "\n";
  return status;
}

const std::vector<CliCommand>& Commands() {
  static const std::vector<CliCommand> table = {
      {"settings", "[--login | --pin-stdin]",
       "start up without windows, optionally set the account (subscriber number, birth date YYYY-MM-DD and PIN, "
       "a line each on standard input; --pin-stdin: the PIN alone), and print the effective settings",
       RunSettings},
      {"meetings", "[--date D | --download]", "print the meeting table of a date, or download today's from the site",
       RunMeetings},
      {"download", "[--date today] [--meeting I|all] [--race R|all] [--kinds odds,raceform,results] [--bets MASK]",
       "download today's race pages (one pass, a line per page; Ctrl-C stops) and print what was converted",
       RunDownload},
      {"convert", "[--date D] [--meeting I] [--race R|all] [--kind raceform|odds|results|all]",
       "convert a day's saved pages into race files again", RunConvert},
      {"show", "[--date D] [--meeting I] --race R [--converted]",
       "print a stored race: runners with shares and popularity, odds tables, payouts", RunShow},
      {"movement", "[--date D] [--meeting I] --race R [--csv FILE]",
       "print how a stored race's odds moved over the day's odds snapshots (change, sharp falls) and how the win, "
       "quinella and trifecta pools agree on each horse; --csv writes the same for a spreadsheet",
       RunMovement},
      {"tickets",
       "[--date D] [--meeting I] --race R --type TYPE (--box H,H,... | --nagashi AXIS/H,H,... [--position N] | "
       "--formation H,.../H,...[/H,...]) [--budget YEN] [--csv FILE]",
       "turn a box, nagashi or formation of 枠複 枠単 馬複 馬単 ワイド 3連複 3連単 into tickets with their odds, points, "
       "composite odds, stakes for a budget and value against the win pool; --csv writes them for a spreadsheet",
       RunTickets},
      {"export", "--format pat98|patv50|csv [--date D] [--meeting I] [--race R|all] [--kaisai-info] [--out DIR|FILE]",
       "write PAT files or CSV from the stored race files", RunExport},
      {"run", "[--tick-seconds N] [--until HH:MM] [--start-time HH:MM] [--speed N]",
       "the unattended /OddsTime mode: time events of VelmoraTimeEvent.txt until action 7, --until or Ctrl-C", RunRun},
      {"archive", "[--date D]", "pack a day's folder as spat4_yyyymmdd.lzh in the archive folder", RunArchive},
      {"calendar", "[--year YYYY]",
       "print a year's meeting days from the day folders (and write the yearly schedule file)", RunCalendar},
      {"history", "update [--from D] [--to D] [--db URL] | query \"SQL\" [--db URL] [--csv FILE]",
       "the odds history database: import the day folders, or ask it in SQL (read-only)", RunHistory},
  };
  return table;
}

const CliCommand* FindCommand(std::string_view name) {
  for (const CliCommand& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace velmora::cli
