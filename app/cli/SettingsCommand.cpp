// velmora-cli settings: start-up without windows, then the settings in force.
#include <optional>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "app/cli/LoginInput.h"
#include "core/AtomicFile.h"
#include "program/SettingsFile.h"
#include "program/mMain.h"

namespace velmora::cli {
namespace {

// Shows only whether a login value is set, never the value itself.
std::string Masked(bool set) { return set ? "********" : "(未設定)"; }

// Font is used as an index into FontSizes only when it is 0, 1 or 2; any other value prints "?"
// instead of reading past the table. Pass counts as set when it is nonzero.
void PrintSettings(std::ostream& out, const mMain& m, const SiteConfig& site) {
  const Settings& s = m.Settings;
  out << "プログラムフォルダ: " << PathToUtf8(m.Env().programFolder.Root()) << "\n"
      << "設定ファイル:       " << PathToUtf8(m.Env().programFolder.SettingsFile()) << "\n"
      << "[Position]\nOddsLEFT=" << s.OddsLEFT << "\nOddsTOP=" << s.OddsTOP
      << "\nLastDate=" << (s.LastDate.IsEmpty() ? "(なし)" : FormatYmdSlash(s.LastDate)) << "\n"
      << "[Folder]\nData=" << s.Data << "\nArchive=" << s.Archive << "\n"
      << "[Pat]\nOutput1=" << s.Output1 << "\nOutput2=" << s.Output2 << "\nPAT1=" << s.PAT1 << "\nPAT2=" << s.PAT2
      << "\n"
      << "[Network]\nTimeOut1=" << s.TimeOut1 << "\nTimeOut2=" << s.TimeOut2 << "\nDialUp=" << s.DialUp
      << "\nProxy=" << s.Proxy << "\n"
      << "[Option]\nOption1=" << s.Option1 << "\nOption2=" << s.Option2 << "\nOption3=" << s.Option3
      << "\nOption4=" << s.Option4 << "\nOption5=" << s.Option5 << "\nFont=" << s.Font << " ("
      << (s.Font >= 0 && s.Font <= 2 ? std::to_string(m.FontSizes[static_cast<std::size_t>(s.Font)]) + "pt" : "?")
      << ")\nLoginWait=" << s.LoginWait << "\nUserUrl=" << s.UserUrl << "\n"
      << "[PrivateInfo]\nID=" << Masked(s.ID != 0) << "\nPass=" << Masked(s.Pass != 0)
      << "\nBirth=" << Masked(!s.Birth.IsEmpty()) << "\n"
      << "[Site]\nSiteUrl=" << site.SiteUrl() << "\nNankanUrl=" << site.NankanUrl()
      << "\nCaFile=" << (site.CaFile().empty() ? "(システム)" : site.CaFile()) << "\n"
      << "[Switches]\nDebugSwitch=" << (m.DebugSwitch ? 1 : 0) << "\nOddsTimeMode=" << (m.OddsTimeMode ? 1 : 0) << "\n";
}

}  // namespace

int RunSettings(CliContext& context, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // With no '=' in the argument, find gives npos and substr keeps the whole argument, so both
    // "--id" and "--id=..." are caught.
    const std::string name = arg.substr(0, arg.find('='));
    if (name == "--id" || name == "--birth") {
      return context.Usage(name +
                           " は使えません。ログイン情報はコマンドラインからは受け取りません (ほかのユーザーにも見える"
                           "ため)。標準入力から読みます (settings --login)。");
    }
  }
  CommandArgs a;
  std::string error;
  // Only the two flags are accepted; any other option, including one with a value, is a usage
  // error.
  if (!ParseCommandArgs(args, {}, {"--login", "--pin-stdin"}, a, error)) return context.Usage(error);
  const bool loginFromStdin = a.Has("--login");
  const bool pinFromStdin = a.Has("--pin-stdin");
  if (loginFromStdin && pinFromStdin)
    return context.Usage("--login は暗証番号も読みます。--pin-stdin と一緒には使えません。");
  // Prompts go to the error stream only when input comes from a terminal, so piped input leaves
  // both output streams free of prompts.
  std::ostream* prompt = IsTerminalInput(context.in) ? &context.err : nullptr;
  std::optional<LoginInput> login;
  std::optional<std::int32_t> pin;
  if (loginFromStdin) {
    login = ReadLoginInput(context.in, prompt, context.env.clock, error);
    // Unreadable login input ends with the usage status, before start-up touches any file.
    if (!login) return context.Fail(error, kExitUsage);
    pin = login->pin;
  } else if (pinFromStdin) {
    pin = ReadPinLine(context.in, prompt, error);
    if (!pin) return context.Fail(error, kExitUsage);
  }
  mMain m(context.env, SwitchText(context.options));
  // A failed start-up does not stop the command: the settings are still printed, and the failure
  // is reported at the end.
  bool ok = m.StartUp();
  if (login || pin) {
    if (login) m.Settings.ID = login->id;
    if (login) m.Settings.Birth = login->birth;
    if (pin) m.Settings.Pass = *pin;
    // SaveSettings is called first, so it runs even after a failed start-up, and either failure
    // makes ok false.
    ok = m.SaveSettings() && ok;
  }
  // The settings in force are printed before the failure status, so a failed save still shows what
  // was read and set.
  PrintSettings(context.out, m, context.site);
  if (!ok) return context.Fail("設定ファイルか作業フォルダに書き込めませんでした（ログを参照）。");
  return kExitOk;
}

}  // namespace velmora::cli
