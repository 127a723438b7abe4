// velmora-cli settings: start-up without windows, then the settings in force.
#include <string>

#include "app/SettingsFile.h"
#include "app/cli/CliCommand.h"
#include "app/mMain.h"
#include "core/AtomicFile.h"

namespace velmora::cli {
namespace {

std::string Masked(bool set) { return set ? "********" : "(not set)"; }

void PrintSettings(std::ostream& out, const mMain& m, const SiteConfig& site) {
  const Settings& s = m.Settings;
  out << "program folder: " << PathToUtf8(m.Env().programFolder) << "\n"
      << "settings file:  " << PathToUtf8(m.SettingsFile()) << "\n"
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
  if (!args.empty()) return context.Fail("settings takes no arguments: " + args.front(), kExitUsage);
  mMain m(context.env, SwitchText(context.options));
  bool ok = m.StartUp();
  PrintSettings(context.out, m, context.site);
  if (!ok) return context.Fail("could not write the settings file or a working folder (see the log)");
  return kExitOk;
}

}  // namespace velmora::cli
