// velmora-cli tickets: a box, nagashi or formation of a stored race turned
// into tickets with their odds, points, composite odds, stakes for a budget
// and values (windowlogic/tickets). Read-only: no folder lock.
#include <charconv>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "racefiles/RaceDataStore.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"
#include "windowlogic/tickets/TicketText.h"
#include "windowlogic/tickets/Tickets.h"

namespace velmora::cli {
namespace {

using windowlogic::TicketKind;
using windowlogic::TicketRequest;

// The whole text must be one int: an empty string, "12a" or a leading space gives none, and so
// does a number too large for int, as from_chars reports it out of range.
std::optional<int> Number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// "1,2,3" into numbers; none for an empty or wrong list.
std::optional<std::vector<int>> NumberList(std::string_view s) {
  std::vector<int> out;
  // An empty part, as in "1,,2" or a trailing comma, makes the whole list fail; the empty check
  // below catches a split that gives no parts.
  for (std::string_view part : text::Split(s, ",")) {
    const auto v = Number(part);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// "1,2/3,4[/5]" into sets.
std::optional<std::vector<std::vector<int>>> SetList(std::string_view s) {
  std::vector<std::vector<int>> out;
  // The number of sets is not checked here: nagashi wants exactly two, and BuildTickets judges a
  // formation's sets.
  for (std::string_view part : text::Split(s, "/")) {
    auto set = NumberList(part);
    if (!set) return std::nullopt;
    out.push_back(std::move(*set));
  }
  return out;
}

// The request from --type and one of --box, --nagashi, --formation; the reason when wrong.
std::string ReadRequest(const CommandArgs& a, TicketRequest& r) {
  // A missing --type is looked up as "" and fails, so the message tells a missing option apart
  // from a bad name.
  const auto type = windowlogic::TicketTypeFromName(a.Get("--type").value_or(""));
  if (!type) {
    return a.Get("--type") ? BadValueText("--type", *a.Get("--type"), "枠複、枠単、馬複、馬単、ワイド、3連複 か 3連単")
                           : MissingOptionText("--type");
  }
  r.Type = *type;
  // Each has_value adds 0 or 1, so exactly one of the three forms must be given.
  const int kinds = a.Get("--box").has_value() + a.Get("--nagashi").has_value() + a.Get("--formation").has_value();
  if (kinds != 1)
    return "--box H,H,...、--nagashi AXIS/H,H,...、--formation H,.../H,...[/H,...] のどれか1つを指定してください。";
  std::optional<std::vector<std::vector<int>>> sets;
  if (const auto box = a.Get("--box")) {
    r.Kind = TicketKind::Box;
    // A bad box list leaves sets empty, so it gets the general list message further down rather
    // than a box message.
    if (auto list = NumberList(*box)) sets = std::vector<std::vector<int>>{*list};
  } else if (const auto nagashi = a.Get("--nagashi")) {
    r.Kind = TicketKind::Nagashi;
    sets = SetList(*nagashi);
    // A nagashi is the axis set and the partner set; a third "/" part or a missing one is refused.
    if (sets && sets->size() != 2)
      return BadValueText("--nagashi", *nagashi, "AXIS/H,H,... (軸が2頭なら A,B/H,H,...)");
  } else {
    r.Kind = TicketKind::Formation;
    // With exactly one form given and neither of the other two present, --formation has a value
    // here.
    sets = SetList(*a.Get("--formation"));
  }
  if (!sets) return "馬番・枠番は 1,2,3 のようにコンマで区切り、組は / で区切って指定してください。";
  r.Sets = std::move(*sets);
  if (const auto position = a.Get("--position")) {
    const auto places = NumberList(*position);
    // --position is taken only for a nagashi of an ordered type, and only when its list parses.
    if (!places || r.Kind != TicketKind::Nagashi || !windowlogic::IsOrdered(r.Type))
      return BadValueText("--position", *position, "枠単・馬単・3連単の流しの軸の着順 N (軸が2頭なら N,M)");
    r.AxisPlaces = *places;
  }
  // An empty string means the request is complete.
  return {};
}

}  // namespace

int RunTickets(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args,
                        {"--date", "--meeting", "--race", "--type", "--box", "--nagashi", "--formation", "--position",
                         "--budget", "--csv"},
                        {}, a, error))
    return context.Usage(error);
  const std::string dateText = a.Get("--date").value_or("today");
  auto date = ParseCliDate(dateText, context.env.clock);
  if (!date) return context.Usage(BadValueText("--date", dateText, kDateExpected));
  if (!a.Get("--race")) return context.Usage(MissingOptionText("--race"));
  TicketRequest request;
  // The request and budget are checked before start-up, so a wrong option costs no file reads.
  if (error = ReadRequest(a, request); !error.empty()) return context.Usage(error);
  std::optional<int> budget;
  if (const auto b = a.Get("--budget")) {
    budget = Number(*b);
    // A budget under 100 yen, or text that is no whole number, is a usage error.
    if (!budget || *budget < 100) return context.Usage(BadValueText("--budget", *b, "100以上の金額 (円)"));
  }

  mMain m(context.env, SwitchText(context.options));
  m.StartUp(mMain::Leftovers::Keep);  // reads only
  if (!LoadDay(m, *date, error)) return context.Fail(error);
  std::vector<int> meetings = SelectMeetings(a.Get("--meeting").value_or("0"), m, error);
  if (meetings.size() != 1) return context.Usage(meetings.empty() ? error : OneMeetingText());
  // A copy, as the loader writes into the meeting it is given.
  KaisaiRecord meeting = m.Meetings()[meetings[0]];
  std::vector<int> races = SelectRaces(*a.Get("--race"), meeting, error);
  if (races.size() != 1) return context.Usage(races.empty() ? error : OneRaceText());
  const int raceNo = races[0];

  RaceDataStore store(context.env);
  windowlogic::RaceData race;
  const windowlogic::RaceLoadReport report =
      windowlogic::LoadRace(store, m.Env().programFolder.DataFolder(m.Settings), meeting, raceNo, race);
  // Odds that are cut short are still used; only the odds have to be there, so other damaged race
  // files do not stop the tickets.
  if (report.State(RaceFileKind::Odds) != windowlogic::RaceFileState::Read &&
      report.State(RaceFileKind::Odds) != windowlogic::RaceFileState::CutShort)
    return context.Fail("このレースのオッズを読めません:\n" + report.ProblemText());

  windowlogic::TicketSet set = windowlogic::BuildTickets(race, request);
  // The builder's complaints about the sets (horses not running, wrong counts) are reported as
  // usage errors.
  if (!set.Error.empty()) return context.Usage(set.Error);
  // Stakes are spread only when a budget is given; without one, the list keeps no stakes.
  if (budget) windowlogic::SpreadStakes(set, *budget);

  const clsHorseRace codes;
  const int slot = KaisaiRecord::Slot(raceNo);
  std::ostream& out = context.out;
  out << meeting.Date.Format("yyyy年mm月dd日(aaa)") << " " << codes.GetCourse(meeting.Course) << " " << raceNo << "R "
      << meeting.Name[slot] << "  " << windowlogic::TicketTypeName(request.Type) << "\n";
  out << windowlogic::TicketListText(set);

  if (const std::optional<std::string> csv = a.Get("--csv")) {
    const std::filesystem::path file = PathFromUtf8(*csv);
    // The CSV is encoded as CP932 and written atomically, and its path is printed after the ticket
    // list only once the write has succeeded.
    if (!WriteFileAtomic(file, text::EncodeCp932(windowlogic::TicketCsv(set)), &error))
      return context.Fail("CSVファイルを書き込めません: " + error);
    out << PathToUtf8(file) << "\n";
  }
  return kExitOk;
}

}  // namespace velmora::cli
