// velmora-cli convert: the saved pages of a day converted into race files again.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "core/AtomicFile.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "program/Reconversion.h"
#include "spat4/clsKaisaiInfo.h"

namespace velmora::cli {
namespace {

// "all" gives every kind and a known kind name gives its single bit. Anything else gives 0, which
// RunConvert reports as a bad --kind.
int KindsFrom(std::string_view arg) {
  if (arg == "all") return kAllRaceFileKinds;
  const std::optional<RaceFileKind> kind = RaceFileKindOfArgument(arg);
  return kind ? RaceFileKindBit(*kind) : 0;
}

}  // namespace

// Arguments are checked before mMain starts, and the day is loaded before meetings are chosen.
// Races are chosen per meeting because "all" follows each meeting's RaceNo. A bad fixed --race
// fails at the first meeting, before anything is converted.
int RunConvert(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--date", "--meeting", "--race", "--kind"}, {}, a, error))
    return context.Usage(error);
  const std::string dateText = a.Get("--date").value_or("today");
  auto date = ParseCliDate(dateText, context.env.clock);
  if (!date) return context.Usage(BadValueText("--date", dateText, kDateExpected));
  const std::string kindText = a.Get("--kind").value_or("all");
  const int kinds = KindsFrom(kindText);
  if (kinds == 0) return context.Usage(BadValueText("--kind", kindText, "raceform、odds、results か all"));

  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  if (!LoadDay(m, *date, error)) return context.Fail(error);
  std::vector<int> meetings = SelectMeetings(a.Get("--meeting").value_or("all"), m, error);
  if (meetings.empty()) return context.Usage(error);

  clsHorseRace codes;
  int written = 0;
  int notFinal = 0;  // results pages saved before the race was final: nothing wrong, nothing to write yet
  int failed = 0;
  for (int i : meetings) {
    const KaisaiRecord& meeting = m.Meetings()[i];
    ConversionRequest request;
    request.races = SelectRaces(a.Get("--race").value_or("all"), meeting, error);
    if (request.races.empty()) return context.Usage(error);
    request.kinds = kinds;
    for (const ConversionOutcome& o : ConvertSavedPages(context.env, m.Settings, m.Meetings(), i, request)) {
      const bool ok = o.result.Ok();
      // A results page saved before the race was final counts as notFinal, not failed. A race with
      // no saved page is only printed and counts in neither.
      const bool early = o.pageFound && o.result.refusal == ConversionRefusal::NotFinal;
      context.out << codes.GetCourse(meeting.Course) << " " << FormatZeroPad(o.race, 2) << "R "
                  << RaceFileKindName(o.kind) << ": "
                  << (ok            ? std::string("書き込みました")
                      : early       ? std::string(DescribeRefusal(ConversionRefusal::NotFinal)) +
                                    " (保存した成績のページはレースの確定前に取得したものです)"
                      : o.pageFound ? "変換しませんでした: " + DescribeConversion(o.result)
                                    : std::string(DescribeRefusal(ConversionRefusal::NoPage)))
                  << "\n";
      written += ok ? 1 : 0;
      notFinal += early ? 1 : 0;
      failed += o.pageFound && !ok && !early ? 1 : 0;
    }
  }
  // The conversions taught the meeting records field sizes, scratches and distances.
  clsKaisaiInfo info(context.env);
  info.SetFolder(m.Env().programFolder.DataFolder(m.Settings));
  // The meeting records are saved after all meetings, even when some conversions failed.
  info.SaveKaisaiInfo(m.Meetings().Entries());
  context.out << "レースファイル " << written << " 件を書き込みました。";
  if (notFinal > 0) context.out << "成績の確定前 " << notFinal << " 件、";
  context.out << "失敗 " << failed << " 件\n";
  if (notFinal > 0)
    context.out << "確定していない成績は、レースの確定後にもう一度ダウンロードしてください "
                   "(velmora-cli download --kinds results)\n";
  // Any failure gives kExitFailed. Only when nothing was written and nothing was merely early does
  // the run fail with the no-pages text. For example, 0 written and 2 early returns kExitOk.
  if (failed > 0) return kExitFailed;
  if (written == 0 && notFinal == 0) return context.Fail("指定したレースには変換できる保存ページがありません。");
  return kExitOk;
}

}  // namespace velmora::cli
