#include "program/SettingsFile.h"

#include <initializer_list>
#include <optional>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/clsIniFile.h"
#include "program/clsCrypt.h"

namespace velmora {
namespace {

// A date key: taken only when its text reads as a date.
DateTime ReadDate(const clsIniFile& ini, std::string_view key, DateTime current) {
  std::optional<DateTime> d = DateTime::Parse(ini.GetString(key, "0"));
  return d ? *d : current;
}

// A text value never breaks its line.
std::string OneLine(std::string_view s) { return text::ReplaceAll(text::ReplaceAll(s, "\r", " "), "\n", " "); }

std::string Number(std::int32_t n) { return std::to_string(n); }

}  // namespace

Settings DefaultSettings(const ProgramFolder& programFolder) {
  Settings s;
  s.Data = ProgramFolder::FolderText(programFolder.DefaultData()) + "/";
  s.Archive = ProgramFolder::FolderText(programFolder.DefaultArchive());
  s.Output1 = ProgramFolder::FolderText(programFolder.Root());
  s.Output2 = s.Output1;
  return s;
}

Settings ReadSettingsFile(const ProgramFolder& programFolder, bool dataFromFile) {
  const std::filesystem::path file = programFolder.SettingsFile();
  Settings s = DefaultSettings(programFolder);
  clsIniFile ini(file, "Position");
  s.OddsLEFT = ini.GetInteger("OddsLEFT", s.OddsLEFT);
  s.OddsTOP = ini.GetInteger("OddsTOP", s.OddsTOP);
  s.LastDate = ReadDate(ini, "LastDate", s.LastDate);
  ini.SetSection("Folder");
  if (dataFromFile) s.Data = ini.GetString("Data", s.Data);
  s.Archive = ini.GetString("Archive", s.Archive);
  ini.SetSection("Pat");
  s.Output1 = ini.GetString("Output1", s.Output1);
  s.Output2 = ini.GetString("Output2", s.Output2);
  s.PAT1 = ini.GetInteger("PAT1", s.PAT1);
  s.PAT2 = ini.GetInteger("PAT2", s.PAT2);
  ini.SetSection("Network");
  s.TimeOut1 = ini.GetInteger("TimeOut1", s.TimeOut1);
  s.TimeOut2 = ini.GetInteger("TimeOut2", s.TimeOut2);
  s.DialUp = ini.GetInteger("DialUp", s.DialUp);
  s.Proxy = ini.GetInteger("Proxy", s.Proxy);
  ini.SetSection("Option");
  for (std::int32_t* option : {&s.Option1, &s.Option2, &s.Option3, &s.Option4, &s.Option5}) {
    *option = ini.GetInteger("Option" + std::to_string(option - &s.Option1 + 1), *option);
  }
  s.Font = ini.GetInteger("Font", s.Font);
  s.LoginWait = ini.GetInteger("LoginWait", s.LoginWait);
  s.UserUrl = ini.GetString("UserUrl", s.UserUrl);
  ini.SetSection("PrivateInfo");
  s.ID = ini.GetInteger("ID", s.ID);
  clsCrypt crypt;
  std::int32_t pass = crypt.DecryptNumber(ini.GetString("Pass", ""));
  s.Pass = pass >= 0 && pass <= 9999 ? pass : 0;
  s.Birth = ReadDate(ini, "Birth", s.Birth);
  return s;
}

std::string SettingsFileText(const Settings& s, std::string_view passText) {
  std::string out;
  auto line = [&out](std::string_view l) {
    out += l;
    out += "\r\n";
  };
  line("[Position]");
  line("OddsLEFT=" + Number(s.OddsLEFT));
  line("OddsTOP=" + Number(s.OddsTOP));
  line("LastDate=" + FormatYmdSlash(s.LastDate));
  line("[Folder]");
  line("Data=" + OneLine(s.Data));
  line("Archive=" + OneLine(s.Archive));
  line("[Pat]");
  line("Output1=" + OneLine(s.Output1));
  line("Output2=" + OneLine(s.Output2));
  line("PAT1=" + Number(s.PAT1));
  line("PAT2=" + Number(s.PAT2));
  line("[Network]");
  line("TimeOut1=" + Number(s.TimeOut1));
  line("TimeOut2=" + Number(s.TimeOut2));
  line("DialUp=" + Number(s.DialUp));
  line("Proxy=" + Number(s.Proxy));
  line("[Option]");
  int index = 1;
  for (std::int32_t option : {s.Option1, s.Option2, s.Option3, s.Option4, s.Option5}) {
    line("Option" + std::to_string(index++) + "=" + Number(option));
  }
  line("Font=" + Number(s.Font));
  line("LoginWait=" + Number(s.LoginWait));
  line("UserURL=" + OneLine(s.UserUrl));
  line(";★注意！");
  line(";ここから先は、個人情報がふくまれております");
  line(";第3者の目にとまらないように、注意してください");
  line(";メールなどで設定ファイルを送信する場合、ここから");
  line(";先を削ってください");
  line("[PrivateInfo]");
  line("ID=" + Number(s.ID));
  line("Pass=" + OneLine(passText));
  line("Birth=" + FormatYmdSlash(s.Birth));
  return out;
}

}  // namespace velmora
