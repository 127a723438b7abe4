// Download pass benchmark tool (bench/download_pass.sh drives it against a
// spat4sim started with --latency and --log).
//
//   bench_download_pass find DATE
//       a seed whose day DATE (YYYY-MM-DD) has a 16-runner race: prints
//       "seed meeting race"
//   bench_download_pass meetings HOME URL CA DATE
//       logs in once and saves the meeting table of the site's day under HOME
//   bench_download_pass pass HOME URL CA DATE MEETING RACE PAUSE_MS
//       one download pass for the odds of every bet type of that race (the
//       meeting table from HOME), timed from the call to its return: prints
//       "ms pages_asked pages_answered converted"
//   bench_download_pass log FILE OFFSET
//       the requests the site logged after byte OFFSET: prints
//       "requests distinct_remote_ports"
//   bench_download_pass curl FILE OFFSET HOME URL CA OUT
//       writes a curl config (curl -K OUT) that sends the same requests one
//       after another in one invocation, the login form filled in again
//       (the log masks it)
//   bench_download_pass net FILE OFFSET HOME URL CA
//       sends those requests through the program's HTTP client the same
//       way: prints "ms requests failed"
//
// The pass and the meetings run on a clock standing at 13:00 of DATE, the
// time the site is told to start at.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/clsVelmora.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/ScriptedUserInterface.h"
#include "tools/spat4sim/SimDay.h"

namespace {

using namespace velmora;

std::optional<DateTime> ParseDate(const std::string& text) {
  int y = 0;
  int m = 0;
  int d = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
  return DateTime::FromDate(y, m, d);
}

int Find(const DateTime date) {
  for (std::uint64_t seed = 1; seed < 1000; ++seed) {
    const auto day = spat4sim::SimDay::Generate(seed, date);
    for (std::size_t i = 0; i < day.Meetings().size(); ++i) {
      for (const spat4sim::SimRace& r : day.Meetings()[i].races) {
        if (r.FieldSize() == 16) {
          std::printf("%llu %zu %d\n", static_cast<unsigned long long>(seed), i, r.number);
          return 0;
        }
      }
    }
  }
  std::fprintf(stderr, "no day with a 16-runner race\n");
  return 1;
}

struct Program {
  ManualClock clock;
  ScriptedUserInterface ui;
  Environment env;
  SiteConfig site;
  Settings settings;
  MeetingTable table;

  Program(const std::string& home, const std::string& url, const std::string& ca, DateTime date)
      : clock(date.AddMinutes(13 * 60)), env{PathFromUtf8(home), clock, ui} {
    std::string error;
    if (!site.SetSiteUrl(url, error) || !site.SetCaFile(ca, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(2);
    }
    std::filesystem::create_directories(env.programFolder.DefaultData());
    settings.ID = 12345678;
    settings.Birth = DateTime::FromDate(1970, 1, 1);
    settings.Data = PathToUtf8(env.programFolder.DefaultData());
  }
};

int Meetings(Program& p) {
  clsSPAT4 s(p.env, p.site);
  s.SetMemberID(p.settings.ID);
  s.SetMemberBirthday(p.settings.Birth);
  s.SetFolder(p.env.programFolder.DefaultData());
  if (!s.Login()) {
    std::fprintf(stderr, "login failed: %s\n", s.LastNetworkFailure().c_str());
    return 1;
  }
  s.Logout();
  std::vector<KaisaiRecord> entries;
  for (int i = 0; i < s.AnalyseKaisaiInfo(); ++i) entries.push_back(s.GetKaisai(i));
  return s.SaveKaisaiInfo(entries) ? 0 : 1;
}

int Pass(Program& p, DateTime date, int meeting, int race, int pauseMs) {
  {
    clsSPAT4 s(p.env, p.site);
    s.SetFolder(p.env.programFolder.DefaultData());
    if (!s.LoadKaisaiInfo(date)) {
      std::fprintf(stderr, "no meeting table: run the meetings step first\n");
      return 1;
    }
    std::vector<KaisaiRecord> day;
    for (int i = 0; i < s.KaisaiNo(); ++i) day.push_back(s.GetKaisai(i));
    p.table.Replace(day);
  }
  p.table.SetFieldSize(meeting, race, 16);
  p.table.Request(meeting, race, RaceFileKind::Odds);
  clsVelmora velmora(p.env, p.site, ProgramState{p.settings, p.table});
  velmora.SetHideDownload(1);
  velmora.Session().SetPagePause(std::chrono::milliseconds(pauseMs));
  DownloadSummary summary;
  const auto start = std::chrono::steady_clock::now();
  summary = velmora.DownloadData(255);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.1f %d %d %d\n", std::chrono::duration<double, std::milli>(elapsed).count(), summary.pagesRequested,
              summary.pagesAnswered, summary.converted);
  return summary.AllConverted() ? 0 : 1;
}

struct LoggedRequest {
  std::string method;
  std::string target;
  int port = -1;
  std::string referer;
  std::string body;
};

// The log's entries after `offset` (format: SimRequestLog.h).
std::vector<LoggedRequest> ReadLog(const std::string& file, std::streamoff offset) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(offset);
  std::vector<LoggedRequest> requests;
  std::string line;
  enum { Head, Headers, Body } state = Head;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (state == Head || (state == Body && line.starts_with("#"))) {
      if (!line.starts_with("#")) continue;
      std::istringstream words(line);
      std::string seq, day, time;
      LoggedRequest r;
      words >> seq >> day >> time >> r.method >> r.target;
      std::string port;
      words >> port;
      if (port.starts_with("port=")) r.port = std::stoi(port.substr(5));
      requests.push_back(r);
      state = Headers;
    } else if (state == Headers) {
      if (line.empty()) {
        state = Body;
      } else if (line.starts_with("Referer: ")) {
        requests.back().referer = line.substr(9);
      }
    } else if (!line.empty()) {
      requests.back().body = line;
    }
  }
  return requests;
}

int Log(const std::string& file, std::streamoff offset) {
  const auto requests = ReadLog(file, offset);
  std::set<int> ports;
  for (const LoggedRequest& r : requests) ports.insert(r.port);
  std::printf("%zu %zu\n", requests.size(), ports.size());
  return 0;
}

std::string Quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

int Curl(Program& p, const std::string& file, std::streamoff offset, const std::string& out) {
  const auto requests = ReadLog(file, offset);
  clsSPAT4 login(p.env, p.site);
  login.SetMemberID(p.settings.ID);
  login.SetMemberBirthday(p.settings.Birth);
  const std::string origin = p.site.SiteUrl().substr(0, p.site.SiteUrl().size() - p.site.SitePath().size());
  std::ofstream cfg(out);
  bool first = true;
  for (const LoggedRequest& r : requests) {
    if (!first) cfg << "next\n";
    first = false;
    cfg << "url = " << Quoted(origin + r.target) << "\n"
        << "cacert = " << Quoted(p.site.CaFile()) << "\n"
        << "cookie = \"\"\n"
        << "output = \"/dev/null\"\n"
        << "write-out = \"%{time_total}\\n\"\n"
        << "silent\n";
    if (r.method == "POST") {
      const std::string body = r.body.starts_with("HANDLERR=WP001S") ? login.LoginForm() : r.body;
      cfg << "data-binary = " << Quoted(body) << "\n"
          << "header = \"Content-Type: application/x-www-form-urlencoded\"\n";
    }
    if (!r.referer.empty()) cfg << "referer = " << Quoted(r.referer) << "\n";
  }
  std::printf("%zu\n", requests.size());
  return 0;
}

// The same requests through the program's HTTP client, one after another,
// as curl sends them: prints the milliseconds from the first to the last.
int Net(Program& p, const std::string& file, std::streamoff offset) {
  const auto requests = ReadLog(file, offset);
  clsSPAT4 login(p.env, p.site);
  login.SetMemberID(p.settings.ID);
  login.SetMemberBirthday(p.settings.Birth);
  const std::string origin = p.site.SiteUrl().substr(0, p.site.SiteUrl().size() - p.site.SitePath().size());
  clsNet net(p.env);
  net.SetCaBundle(p.site.CaFile());
  net.SetUseSSL(true);
  std::string bytes;
  int failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const LoggedRequest& r : requests) {
    int received = 0;
    if (r.method == "POST") {
      net.SetReferer(r.referer);
      received = net.PostHttp(p.site.SiteAuthority(), bytes, r.target,
                              r.body.starts_with("HANDLERR=WP001S") ? login.LoginForm() : r.body).received;
    } else {
      received = net.GetHttp(origin + r.target, bytes).received;
    }
    failed += received <= 0 ? 1 : 0;
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.1f %zu %d\n", std::chrono::duration<double, std::milli>(elapsed).count(), requests.size(), failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 2 && a[0] == "find") {
    auto date = ParseDate(a[1]);
    return date ? Find(*date) : 2;
  }
  if (a.size() == 5 && a[0] == "meetings") {
    auto date = ParseDate(a[4]);
    if (!date) return 2;
    Program p(a[1], a[2], a[3], *date);
    return Meetings(p);
  }
  if (a.size() == 8 && a[0] == "pass") {
    auto date = ParseDate(a[4]);
    if (!date) return 2;
    Program p(a[1], a[2], a[3], *date);
    return Pass(p, *date, std::stoi(a[5]), std::stoi(a[6]), std::stoi(a[7]));
  }
  if (a.size() == 3 && a[0] == "log") return Log(a[1], std::stoll(a[2]));
  if (a.size() == 6 && a[0] == "net") {
    Program p(a[3], a[4], a[5], DateTime::FromDate(2000, 1, 1));
    return Net(p, a[1], std::stoll(a[2]));
  }
  if (a.size() == 7 && a[0] == "curl") {
    Program p(a[3], a[4], a[5], DateTime::FromDate(2000, 1, 1));
    return Curl(p, a[1], std::stoll(a[2]), a[6]);
  }
  std::fprintf(stderr, "usage: see the head of bench_download_pass.cpp\n");
  return 2;
}
