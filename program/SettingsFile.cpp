/*
 * Reads, checks, merges and writes the program's INI settings. ReadSettingsFile starts from
 * DefaultSettings and loads the file. If ProblemOf finds the bytes are not a settings file, the
 * file is rejected; otherwise ReadKeys lays each key over the defaults, so a rejected file leaves
 * only defaults. MergeSettings copies onto the on-disk settings only the fields the caller changed
 * against its baseline. SettingsFileText writes every key back in a fixed order, passing text
 * values through TextValue so they read back as they were, and takes the scrambled PIN from the
 * caller.
 */
#include "program/SettingsFile.h"

#include <initializer_list>
#include <optional>

#include "core/AtomicFile.h"
#include "core/IniDocument.h"
#include "core/Text.h"
#include "program/clsCrypt.h"

namespace velmora {
namespace {

// A date key: taken only when its text reads as a date.
DateTime ReadDate(const IniDocument& ini, std::string_view section, std::string_view key, DateTime current) {
  // A missing key is read as the text "0"; any text that Parse rejects keeps the current value.
  std::optional<DateTime> d = DateTime::Parse(ini.GetString(section, key, "0"));
  return d ? *d : current;
}

// Why the file's bytes are no settings file; empty when they are one.
std::string ProblemOf(const IniDocument& ini) {
  const std::string& bytes = ini.Bytes();
  // Tab, CR and LF are the only bytes below 0x20 allowed; any other, such as 0x01, marks the file
  // as binary before the text check runs.
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && c != '\t' && c != '\r' && c != '\n') return "制御文字を含むバイナリファイルです";
  }
  // Bytes that are no code page 932 text decode to U+FFFD, so a single replacement character
  // rejects the file.
  if (text::DecodeCp932(bytes).find("\uFFFD") != std::string::npos) return "Shift_JIS のテキストではありません";
  if (ini.SectionCount() == 0) return "セクションがありません";
  std::optional<std::string> id = ini.Value("PrivateInfo", "ID");
  if (!id) return "[PrivateInfo] の ID がありません (途中で切れたファイルです)";
  const std::string_view digits = text::Trim(*id);
  // The trimmed ID must be at most nine digits: "12345678" passes, while "1234567890" (ten digits)
  // and "12a" do not. An empty ID also passes this check.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9)
    return "ID=" + *id + " は加入者番号ではありません";
  return {};
}

void ReadKeys(const IniDocument& ini, bool dataFromFile, Settings& s) {
  s.OddsLEFT = ini.GetInteger("Position", "OddsLEFT", s.OddsLEFT);
  s.OddsTOP = ini.GetInteger("Position", "OddsTOP", s.OddsTOP);
  s.LastDate = ReadDate(ini, "Position", "LastDate", s.LastDate);
  // Without dataFromFile the Data key is ignored and the default Data folder stays.
  if (dataFromFile) s.Data = ini.GetString("Folder", "Data", s.Data);
  s.Archive = ini.GetString("Folder", "Archive", s.Archive);
  s.Output1 = ini.GetString("Pat", "Output1", s.Output1);
  s.Output2 = ini.GetString("Pat", "Output2", s.Output2);
  s.PAT1 = ini.GetInteger("Pat", "PAT1", s.PAT1);
  s.PAT2 = ini.GetInteger("Pat", "PAT2", s.PAT2);
  s.TimeOut1 = ini.GetInteger("Network", "TimeOut1", s.TimeOut1);
  s.TimeOut2 = ini.GetInteger("Network", "TimeOut2", s.TimeOut2);
  s.DialUp = ini.GetInteger("Network", "DialUp", s.DialUp);
  s.Proxy = ini.GetInteger("Network", "Proxy", s.Proxy);
  // The key's number is the pointer distance from Option1 plus one (Option4 reads "Option4"),
  // which relies on the five fields lying next to each other in Settings.
  for (std::int32_t* option : {&s.Option1, &s.Option2, &s.Option3, &s.Option4, &s.Option5}) {
    *option = ini.GetInteger("Option", "Option" + std::to_string(option - &s.Option1 + 1), *option);
  }
  s.Font = ini.GetInteger("Option", "Font", s.Font);
  s.LoginWait = ini.GetInteger("Option", "LoginWait", s.LoginWait);
  s.UserUrl = ini.GetString("Option", "UserUrl", s.UserUrl);
  s.HistoryUpdate = ini.GetInteger("History", "Update", s.HistoryUpdate);
  s.HistoryDb = ini.GetString("History", "Db", s.HistoryDb);
  s.ID = ini.GetInteger("PrivateInfo", "ID", s.ID);
  clsCrypt crypt;
  std::int32_t pass = crypt.DecryptNumber(ini.GetString("PrivateInfo", "Pass", ""));
  // A decoded value outside 0..9999, for example 12345 or -1, is stored as 0.
  s.Pass = pass >= 0 && pass <= 9999 ? pass : 0;
  s.Birth = ReadDate(ini, "PrivateInfo", "Birth", s.Birth);
}

template <typename T>
void TakeChange(T Settings::*field, const Settings& baseline, const Settings& mine, Settings& merged) {
  // Only a field that differs from the baseline overrides disk. With baseline Font 1 and onDisk 2,
  // mine 1 gives 2, while mine 3 gives 3.
  if (!(mine.*field == baseline.*field)) merged.*field = mine.*field;
}

// A text value never breaks its line, and holds no other control character
// (the reader refuses a file with one as binary): each becomes a space. A
// tab is kept.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
  return out;
}

// A text value reads back as it was: one the reader would trim (blanks at
// its ends) or take out of its quotes ('x', "x") goes in double quotes of
// its own, which the reader takes off again.
std::string TextValue(std::string_view s) {
  std::string v = OneLine(s);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool trimmed = !v.empty() && (blank(v.front()) || blank(v.back()));
  const bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  // For example, " C:/x" and "'a'" come back wrapped in double quotes, while an empty string and a
  // lone quote (size 1) are written as they are.
  return trimmed || quoted ? "\"" + v + "\"" : v;
}

std::string Number(std::int32_t n) { return std::to_string(n); }

}  // namespace

Settings DefaultSettings(const ProgramFolder& programFolder) {
  Settings s;
  // Only Data gets a trailing slash; Output2 starts out equal to Output1, the program folder
  // itself.
  s.Data = ProgramFolder::FolderText(programFolder.DefaultData()) + "/";
  s.Archive = ProgramFolder::FolderText(programFolder.DefaultArchive());
  s.Output1 = ProgramFolder::FolderText(programFolder.Root());
  s.Output2 = s.Output1;
  return s;
}

bool ReadSettingsFile(const ProgramFolder& programFolder, bool dataFromFile, Settings& out, std::string& error) {
  const std::filesystem::path file = programFolder.SettingsFile();
  // Defaults are set before anything is loaded, so every return path leaves out holding at least
  // the defaults.
  out = DefaultSettings(programFolder);
  IniDocument ini;
  std::string problem;
  const ini::ReadStatus status = ini.Load(file, problem);
  // Only a file that was read is checked by ProblemOf; any other status that is not Unreadable and
  // leaves problem empty goes on to ReadKeys.
  if (status == ini::ReadStatus::Read) problem = ProblemOf(ini);
  if (status == ini::ReadStatus::Unreadable || !problem.empty()) {
    error = "設定ファイル " + PathToUtf8(file) + " を読み込めません: " + problem;
    return false;
  }
  ReadKeys(ini, dataFromFile, out);
  return true;
}

Settings MergeSettings(const Settings& onDisk, const Settings& baseline, const Settings& mine) {
  Settings merged = onDisk;
  // There are three loops because each braced list must hold member pointers of a single type: the
  // integers, then the strings, then the dates.
  for (auto field : {&Settings::OddsLEFT, &Settings::OddsTOP, &Settings::PAT1, &Settings::PAT2, &Settings::TimeOut1,
                     &Settings::TimeOut2, &Settings::DialUp, &Settings::Proxy, &Settings::Option1, &Settings::Option2,
                     &Settings::Option3, &Settings::Option4, &Settings::Option5, &Settings::Font, &Settings::LoginWait,
                     &Settings::ID, &Settings::Pass, &Settings::HistoryUpdate})
    TakeChange(field, baseline, mine, merged);
  for (auto field : {&Settings::Data, &Settings::Archive, &Settings::Output1, &Settings::Output2, &Settings::UserUrl,
                     &Settings::HistoryDb})
    TakeChange(field, baseline, mine, merged);
  for (auto field : {&Settings::LastDate, &Settings::Birth}) TakeChange(field, baseline, mine, merged);
  return merged;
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
  line("Data=" + TextValue(s.Data));
  line("Archive=" + TextValue(s.Archive));
  line("[Pat]");
  line("Output1=" + TextValue(s.Output1));
  line("Output2=" + TextValue(s.Output2));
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
  line("UserURL=" + TextValue(s.UserUrl));
  // The History section is written only when either value is set, so a file without it is left
  // that way.
  if (s.HistoryUpdate != 0 || !s.HistoryDb.empty()) {
    line("[History]");
    line("Update=" + Number(s.HistoryUpdate));
    line("Db=" + TextValue(s.HistoryDb));
  }
  line(";★注意！");
  line(";ここから先は、個人情報がふくまれております");
  line(";第3者の目にとまらないように、注意してください");
  line(";メールなどで設定ファイルを送信する場合、ここから");
  line(";先を削ってください");
  line("[PrivateInfo]");
  line("ID=" + Number(s.ID));
  // passText goes through OneLine but not TextValue, so it is never quoted and any blanks at its
  // ends stay as given.
  line("Pass=" + OneLine(passText));
  line("Birth=" + FormatYmdSlash(s.Birth));
  return out;
}

}  // namespace velmora
