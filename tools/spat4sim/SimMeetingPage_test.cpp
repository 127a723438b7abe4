/*
 * Renders simulated days with SimMeetingPage and reads them back through ReferenceReader, which
 * knows only the page's marker strings, its cell cutting and its twelve rows per table, then
 * compares every meeting and race read with the SimDay model. Read takes whichever marker comes
 * first in the upper-cased, decoded page. The latest date and header values persist and are
 * stamped onto each race table that follows them. The other tests check the sale-state text around
 * post time, and that each marker appears once per meeting with every line ending in CRLF.
 */
#include "tools/spat4sim/SimMeetingPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/Text.h"

namespace velmora::spat4sim {
namespace {

// A reader of the meeting page written from the published reading rules
// alone (markers, cell cutting, twelve rows per table), independent of the
// renderer: what it reads must be exactly the day's model.
class ReferenceReader {
 public:
  struct Race {
    DateTime start;
    std::string name;
    int sale = 0;
  };
  struct Meeting {
    DateTime date;
    int course = 0, kai = 0, nichi = 0, raceNo = 0;
    // Twelve slots, with race r at index r - 1; a slot left empty means no row named that race.
    std::vector<std::optional<Race>> races = std::vector<std::optional<Race>>(12);
  };

  static std::vector<Meeting> Read(const std::string& cp932, DateTime now) {
    std::string buf = text::ToUpper(text::DecodeCp932(cp932));
    const std::string d = "<TH HEIGHT=\"25\">", h = "<TH COLSPAN=\"7\" BGCOLOR=\"#90E5FF\">",
                      f = "<FORM METHOD=\"POST\" NAME=\"ACTION\" ACTION=\"/KEIBA/PC\">";
    std::vector<Meeting> out;
    DateTime date;
    int course = 0, kai = 0, nichi = 0;
    // The loop runs until an iteration finds no form. Every branch that reads a cell cuts the
    // buffer past it, so the next find moves on.
    for (bool more = true; more;) {
      std::size_t pd = buf.find(d), ph = buf.find(h), pf = buf.find(f);
      more = pf != std::string::npos;
      // A missing marker is npos, the largest size_t, so it never wins against a found one; on
      // equal positions the date cell is taken before the header, and the header before the form.
      if (pd != std::string::npos && pd <= ph && pd <= pf) {
        date = DateOf(Cell(buf, d, "</TH>"));
      } else if (ph != std::string::npos && ph <= pf) {
        Header(Cell(buf, h, "</TH>"), course, kai, nichi);
      } else if (more) {
        // The buffer is cut just after the form marker, so the next search starts inside this
        // meeting's table and finds the next meeting's markers.
        buf = buf.substr(pf + f.size());
        Meeting m;
        if (Table(buf, date, now, m)) {
          m.date = date, m.course = course, m.kai = kai, m.nichi = nichi;
          out.push_back(m);
        }
      }
    }
    // course holds the code from the last header read, so a final header that names none of the
    // four courses makes the whole page read as empty.
    if (course == 0) out.clear();
    return out;
  }

 private:
  // Keeps the text outside <...> and trims it, so "<TD>1R</TD>" gives "1R". An unmatched '<' drops
  // everything after it, and a stray '>' drops the text before it.
  static std::string RemoveTag(std::string s) {
    std::string out;
    for (;;) {
      std::size_t lt = s.find('<'), gt = s.find('>');
      if (lt == std::string::npos && gt == std::string::npos) return std::string(text::Trim(out + s));
      if (lt != std::string::npos && (gt == std::string::npos || lt < gt)) {
        out += s.substr(0, lt);
        if (gt == std::string::npos) return std::string(text::Trim(out));
        s = s.substr(gt + 1);
      } else {
        s = s.substr(gt + 1);
      }
    }
  }
  // From `open` to the first character of `close`, markup removed; the
  // buffer continues after `close`.
  static std::string Cell(std::string& buf, const std::string& open, const std::string& close, bool tags = false) {
    std::size_t a = buf.find(open);
    if (a == std::string::npos) return {};
    buf = buf.substr(a);
    std::size_t b = buf.find(close);
    if (b == std::string::npos) return {};
    // The cell keeps the first character of `close`, a lone '<'. RemoveTag then drops it as an
    // unclosed tag.
    std::string cell = buf.substr(0, b + 1);
    buf = buf.substr(b + close.size());
    return tags ? cell : text::ReplaceAll(RemoveTag(cell), "&NBSP;", " ");
  }
  // Splits at every single space, so two spaces in a row give an empty piece.
  static std::vector<std::string> Pieces(const std::string& s) {
    std::vector<std::string> v;
    std::size_t start = 0;
    for (std::size_t sp; (sp = s.find(' ', start)) != std::string::npos; start = sp + 1)
      v.push_back(s.substr(start, sp - start));
    v.push_back(s.substr(start));
    return v;
  }
  // The cell must hold both 現在 and 開催要領. The date is the first space-separated piece that parses
  // to a non-empty DateTime equal to its own date part; any other cell gives an empty DateTime.
  static DateTime DateOf(const std::string& cell) {
    if (cell.find("現在") == std::string::npos || cell.find("開催要領") == std::string::npos) return {};
    for (const auto& p : Pieces(cell)) {
      if (auto t = DateTime::Parse(p); t && t->IsEmpty() == false && t->DatePart() == *t) return *t;
    }
    return {};
  }
  // kai and nichi are reset for every header, while course is reset only by a piece that holds 競馬.
  // Of the four names, the last one found wins.
  static void Header(const std::string& cell, int& course, int& kai, int& nichi) {
    kai = nichi = 0;
    const std::pair<const char*, int> courses[] = {{"浦和", 56}, {"船橋", 57}, {"大井", 61}, {"川崎", 62}};
    for (const auto& p : Pieces(cell)) {
      if (p.find("競馬") != std::string::npos) {
        course = 0;
        for (const auto& [name, code] : courses) {
          if (p.find(name) != std::string::npos) course = code;
        }
      } else if (auto k = p.find("回"); k != std::string::npos) {
        // substr(3) skips the three bytes of "第" in the decoded text, so "第13回" gives stoi("13") =
        // 13. A piece holding 回 is never tested for 日.
        kai = std::stoi(p.substr(3, k - 3));  // after "第"
      } else if (auto n = p.find("日"); n != std::string::npos) {
        nichi = std::stoi(p.substr(3, n - 3));
      }
    }
  }
  // Takes the buffer by value, so Read's own buffer is not moved past the table. The header row
  // has attributes, so it is not a bare <TR>, and padding rows yield no race number and are
  // skipped.
  static bool Table(std::string buf, DateTime date, DateTime now, Meeting& m) {
    bool found = false;
    for (int row = 0; row < 12; ++row) {
      std::string tr = Cell(buf, "<TR>", "</TR>", true);
      int race = 0;
      std::string cells[6];
      for (auto& c : cells) c = Cell(tr, "<TD", "</TD>");
      // The race number is the text before 'R' in the first cell, so "12R" gives 12; raceNo keeps
      // the largest number seen.
      if (auto r = cells[0].find('R'); r != std::string::npos) race = std::atoi(cells[0].substr(0, r).c_str());
      m.raceNo = std::max(m.raceNo, race);
      if (race < 1) continue;
      Race x;
      // Post time is the meeting date's serial plus the time-of-day serial parsed from the second
      // cell.
      if (auto t = DateTime::Parse(cells[1])) x.start = DateTime(date.Serial() + t->Serial());
      x.name = cells[2];
      bool closed = cells[4].find("締切") != std::string::npos || cells[4].find("確 定") != std::string::npos;
      // A row reads as on sale (1) only when its fifth cell shows neither 締切 nor 確 定 and now is
      // before post time; every other row reads as 2.
      x.sale = closed ? 2 : (now < x.start ? 1 : 2);
      m.races[static_cast<std::size_t>(race - 1)] = x;
      found = true;
    }
    return found;
  }
};

// The reader cannot tell Closed from Final, so both map to 2.
int ExpectedSale(const SimRace& race, DateTime now) { return SimDay::StateOf(race, now) == SaleState::OnSale ? 1 : 2; }

// Encodes the render to code page 932 before reading, and requires the meeting count, header
// values, race count and every race to match, with all slots after the last race left empty.
void ExpectPageReadsAsModel(const SimDay& day, DateTime now) {
  auto read = ReferenceReader::Read(text::EncodeCp932(SimMeetingPage::Render(day, now)), now);
  ASSERT_EQ(read.size(), day.Meetings().size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    const SimMeeting& m = day.Meetings()[i];
    EXPECT_EQ(read[i].date, day.Date());
    EXPECT_EQ(read[i].course, m.courseCode);
    EXPECT_EQ(read[i].kai, m.kai);
    EXPECT_EQ(read[i].nichi, m.nichi);
    ASSERT_EQ(read[i].raceNo, static_cast<int>(m.races.size()));
    for (const auto& race : m.races) {
      const auto& r = read[i].races[static_cast<std::size_t>(race.number - 1)];
      ASSERT_TRUE(r.has_value()) << m.courseName << race.number;
      EXPECT_EQ(FormatHm(r->start), FormatHm(race.postTime));
      // Checks the serial as well as the hh:mm text, within 1e-6, so a post time off by seconds
      // also fails.
      EXPECT_NEAR(r->start.Serial(), race.postTime.Serial(), 1e-6);
      EXPECT_EQ(r->name, race.name);
      EXPECT_EQ(r->sale, ExpectedSale(race, now)) << race.number;
    }
    for (std::size_t k = m.races.size(); k < 12; ++k) EXPECT_FALSE(read[i].races[k].has_value());
  }
}

// Runs 25 seeds at 9:00, 13:02, 16:45 and 23:00 of the same day.
TEST(SimMeetingPage, AReaderFollowingTheMarkersReadsExactlyTheModel) {
  const DateTime date = DateTime::FromDate(2024, 5, 20);
  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    SimDay day = SimDay::Generate(seed, date);
    for (int minute : {9 * 60, 13 * 60 + 2, 16 * 60 + 45, 23 * 60}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " minute " + std::to_string(minute));
      ExpectPageReadsAsModel(day, date.AddMinutes(minute));
    }
  }
}

TEST(SimMeetingPage, ShowsTheThreeSaleStatesAroundPostTime) {
  SimDay day = SimDay::Generate(3, DateTime::FromDate(2024, 5, 20));
  const SimRace& race = day.Meetings()[0].races[4];
  // Cuts the row from ">5R<" (race index 4) up to the rendered lower-case "</tr>". The page is not
  // upper-cased here.
  auto rowOf = [&](DateTime now) {
    std::string page = SimMeetingPage::Render(day, now);
    std::size_t at = page.find(">" + std::to_string(race.number) + "R<");
    return page.substr(at, page.find("</tr>", at) - at);
  };
  EXPECT_NE(rowOf(race.postTime.AddMinutes(-1)).find("発売中"), std::string::npos);
  EXPECT_NE(rowOf(race.postTime.AddMinutes(1)).find("締切"), std::string::npos);
  // At kMinutesToFinal after post time the row must show the final state.
  EXPECT_NE(rowOf(race.postTime.AddMinutes(SimDay::kMinutesToFinal)).find("確 定"), std::string::npos);
}

TEST(SimMeetingPage, HoldsTheMarkersOncePerMeetingAndIsCrLf) {
  SimDay day = SimDay::Generate(11, DateTime::FromDate(2024, 5, 20));
  std::string upper = text::ToUpper(SimMeetingPage::Render(day, day.Date().AddMinutes(12 * 60)));
  auto count = [&](const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t p = upper.find(needle); p != std::string::npos; p = upper.find(needle, p + 1)) ++n;
    return n;
  };
  std::size_t meetings = day.Meetings().size();
  EXPECT_EQ(count("<TH HEIGHT=\"25\">"), meetings);
  EXPECT_EQ(count("<TH COLSPAN=\"7\" BGCOLOR=\"#90E5FF\">"), meetings);
  EXPECT_EQ(count("<FORM METHOD=\"POST\" NAME=\"ACTION\" ACTION=\"/KEIBA/PC\">"), meetings);
  // Every "\n" must belong to a "\r\n".
  EXPECT_EQ(count("\n"), count("\r\n"));
}

}  // namespace
}  // namespace velmora::spat4sim
