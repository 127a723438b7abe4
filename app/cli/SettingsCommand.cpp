// velmora-cli settings: start-up without windows, then the settings in force.
#include <optional>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/LoginInput.h"
#include "core/AtomicFile.h"
#include "program/SettingsFile.h"
#include "program/mMain.h"

namespace velmora::cli {
namespace {

std::string Masked(bool set) { return set ? "********" : "(not set)"; }

void PrintSettings(std::ostream& out, const mMain& m, const SiteConfig& site) {
  const Settings& s = m.Settings;
  out << "program folder: " << PathToUtf8(m.Env().programFolder.Root()) << "\n"
      << "settings file:  " << PathToUtf8(m.Env().programFolder.SettingsFile()) << "\n"
      << "[Position]\nOddsLEFT=" << s.OddsLEFT << "\nOddsTOP=" << s.OddsTOP
      << "\nLastDate=" << (s.LastDate.IsEmpty() ? "(none)" : FormatYmdSlash(s.LastDate)) << "\n"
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
      << "\nCaFile=" << (site.CaFile().empty() ? "(system)" : site.CaFile()) << "\n"
      << "[Switches]\nDebugSwitch=" << (m.DebugSwitch ? 1 : 0) << "\nOddsTimeMode=" << (m.OddsTimeMode ? 1 : 0) << "\n";
}

}  // namespace

int RunSettings(CliContext& context, const std::vector<std::string>& args) {
  bool loginFromStdin = false;
  bool pinFromStdin = false;
  for (const std::string& a : args) {
    if (a == "--id" || a == "--birth") {
      return context.Fail(a + " is no more: the login is read from standard input (settings --login), never "
                              "from the command line, where every local user can read it",
                          kExitUsage);
    } else if ((a == "--login" && !loginFromStdin) || (a == "--pin-stdin" && !pinFromStdin)) {
      (a == "--login" ? loginFromStdin : pinFromStdin) = true;
    } else if (a == "--login" || a == "--pin-stdin") {
      return context.Fail("settings: " + a + " is given twice", kExitUsage);
    } else {
      return context.Fail("settings: unknown argument " + a, kExitUsage);
    }
  }
  if (loginFromStdin && pinFromStdin) return context.Fail("settings: --login reads the PIN too", kExitUsage);
  std::ostream* prompt = IsTerminalInput(context.in) ? &context.err : nullptr;
  std::string error;
  std::optional<LoginInput> login;
  std::optional<std::int32_t> pin;
  if (loginFromStdin) {
    login = ReadLoginInput(context.in, prompt, context.env.clock, error);
    if (!login) return context.Fail(error, kExitUsage);
    pin = login->pin;
  } else if (pinFromStdin) {
    pin = ReadPinLine(context.in, prompt, error);
    if (!pin) return context.Fail(error, kExitUsage);
  }
  mMain m(context.env, SwitchText(context.options));
  bool ok = m.StartUp();
  if (login || pin) {
    if (login) m.Settings.ID = login->id;
    if (login) m.Settings.Birth = login->birth;
    if (pin) m.Settings.Pass = *pin;
    ok = m.SaveSettings() && ok;
  }
  PrintSettings(context.out, m, context.site);
  if (!ok) return context.Fail("could not write the settings file or a working folder (see the log)");
  return kExitOk;
}

}  // namespace velmora::cli
