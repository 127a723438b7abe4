// velmora-cli settings: start-up without windows, then the settings in force.
#include <iostream>
#include <optional>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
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
  std::optional<std::int32_t> id;
  std::optional<DateTime> birth;
  bool pinFromStdin = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--id" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (v.empty() || v.size() > 8 || v.find_first_not_of("0123456789") != std::string::npos)
        return context.Fail("--id takes the subscriber number, up to 8 digits", kExitUsage);
      id = std::stoi(v);
    } else if (args[i] == "--birth" && i + 1 < args.size()) {
      birth = ParseCliDate(args[++i], context.env.clock);
      if (!birth) return context.Fail("--birth takes a date YYYY-MM-DD", kExitUsage);
    } else if (args[i] == "--pin-stdin") {
      pinFromStdin = true;
    } else {
      return context.Fail("settings: unknown argument " + args[i], kExitUsage);
    }
  }
  std::optional<std::int32_t> pin;
  if (pinFromStdin) {
    // Read from standard input so that the PIN never shows in a process list.
    std::string line;
    std::getline(std::cin, line);
    if (line.empty() || line.size() > 4 || line.find_first_not_of("0123456789") != std::string::npos)
      return context.Fail("the PIN is 1 to 4 digits", kExitUsage);
    pin = std::stoi(line);
  }
  mMain m(context.env, SwitchText(context.options));
  bool ok = m.StartUp();
  if (id || birth || pin) {
    if (id) m.Settings.ID = *id;
    if (birth) m.Settings.Birth = *birth;
    if (pin) m.Settings.Pass = *pin;
    ok = m.SaveSettings() && ok;
  }
  PrintSettings(context.out, m, context.site);
  if (!ok) return context.Fail("could not write the settings file or a working folder (see the log)");
  return kExitOk;
}

}  // namespace velmora::cli
