/*
 * Each reader upper-cases the decoded page and walks it with Scan. First picks whichever marker of
 * the set occurs earliest, and the step lambda either takes that marker's cell with Take or skips
 * past it with Cut, so the shrinking buffer moves the next scan forward. State between steps, such
 * as the current row header or column count, lives in variables the lambda captures, and one
 * driving marker of each set decides when the walk ends. Results are indexed by horse or bracket
 * number; odds are integer tenths, with -1 for no value read and -2 for a scratched or dashed
 * cell.
 */
#pragma once
// Readers of the race pages written from the published reading rules alone
// (upper-cased page, exact markers, the first marker of a set wins, cells cut
// from a marker through the first character of the closing text, markup
// removed), independent of the renderers: what they read must be exactly
// the race's model. They stand in for the program's converters, so that a
// markup mistake shows here first.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/Text.h"

namespace velmora::spat4sim::reader {

inline std::string Page(const std::string& cp932) { return text::ToUpper(text::DecodeCp932(cp932)); }

inline bool Has(const std::string& s, const std::string& needle) { return s.find(needle) != std::string::npos; }

// Keeps the text outside <...> pairs: a '>' with no '<' before it drops everything up to it, and a
// '<' with no closing '>' drops the rest, so "AB>CD<I>E<" gives "CDE". Upper-case &NBSP; then
// becomes a space and the ends are trimmed.
inline std::string RemoveTag(std::string s) {
  std::string out;
  if (s.find_first_of("<>") == std::string::npos) {
    out = s;
  } else {
    while (s.find_first_of("<>") != std::string::npos) {
      std::size_t lt = s.find('<'), gt = s.find('>');
      if (lt != std::string::npos && gt != std::string::npos && lt < gt) {
        out += s.substr(0, lt);
        s = s.substr(gt + 1);
      } else if (gt != std::string::npos) {
        s = s.substr(gt + 1);
      } else {
        out += s.substr(0, lt);
        s.clear();
        break;
      }
      if (s.find_first_of("<>") == std::string::npos) {
        out += s;
        s.clear();
      }
    }
  }
  return std::string(text::Trim(text::ReplaceAll(out, "&NBSP;", " ")));
}

// From `open` through the first character of `close`; the buffer goes on
// after `close`.
inline std::string Take(std::string& buf, const std::string& open, const std::string& close, bool tags = false) {
  // Example: on "X<TD NOWRAP>12.3</TD>Y" with open "<TD NOWRAP" and close "</TD>", the cell kept
  // is "<TD NOWRAP>12.3<", RemoveTag reduces it to "12.3" because the trailing '<' has no '>', and
  // the buffer is left as "Y". A missing open leaves the buffer untouched and returns empty.
  std::size_t a = buf.find(open);
  if (a == std::string::npos) return {};
  buf.erase(0, a);
  std::size_t b = buf.find(close);
  std::string cell = b == std::string::npos ? std::string() : buf.substr(0, b + 1);
  // Without a close the cell is empty and only close.size() - 1 characters from the open marker on
  // are dropped.
  buf.erase(0, std::min(buf.size(), b == std::string::npos ? close.size() - 1 : b + close.size()));
  return tags ? cell : RemoveTag(cell);
}

inline void Cut(std::string& buf, const std::string& marker) {
  std::size_t a = buf.find(marker);
  // A missing marker leaves the buffer as it is.
  if (a != std::string::npos) buf.erase(0, a + marker.size());
}

// "Reads as a number": spaces, a sign, digits with "," separators, a point.
inline std::optional<double> Number(const std::string& raw) {
  std::string s(text::Trim(raw)), digits;
  std::size_t i = 0;
  // A sign is allowed only first, and a comma is skipped only after a digit and before the point:
  // "1,234.5" gives 1234.5, while ",5", "1.2.3" and a lone "-" give nothing.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) digits += s[i++];
  bool any = false, point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
    } else if (c == ',' && !point && any) {
      continue;
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  return std::stod(digits);
}

inline int Long(const std::string& s) {
  auto v = Number(s);
  // Rounds to the nearest integer and gives 0 for text that does not read as a number, so 0 also
  // stands for an empty or unreadable cell.
  return v ? static_cast<int>(std::nearbyint(*v)) : 0;
}

inline int OddsValue(const std::string& cell) {
  // "12.3" becomes 123; a non-number is -2 when it holds 除外, 取消 or a dash and -1 otherwise, which
  // covers a blank &nbsp; cell.
  if (auto v = Number(cell)) return static_cast<int>(std::lround(*v * 10));
  return Has(cell, "除外") || Has(cell, "取消") || Has(cell, "-") ? -2 : -1;
}

// The index of the marker found first (earlier in the set on a tie); -1
// when none is found. `found` tells which were found at all.
inline int First(const std::string& buf, const std::vector<std::string>& markers, std::vector<bool>* found = nullptr) {
  int best = -1;
  std::size_t at = std::string::npos;
  if (found) found->assign(markers.size(), false);
  for (std::size_t k = 0; k < markers.size(); ++k) {
    std::size_t p = buf.find(markers[k]);
    if (p == std::string::npos) continue;
    if (found) (*found)[k] = true;
    // Strict < keeps the earlier marker of the set when two match at the same position.
    if (p < at) {
      at = p;
      best = static_cast<int>(k);
    }
  }
  return best;
}

// Repeats: find the first marker, hand it to `step`; until the marker
// `whileFound` was missing from a step's scan.
template <class Step>
void Scan(std::string& buf, const std::vector<std::string>& markers, std::size_t whileFound, Step step) {
  std::vector<bool> found;
  // `found` is filled before the step runs, so the step of the scan in which the driving marker is
  // first missing still happens and is the last one; the guard caps the loop at 100000 rounds.
  for (int guard = 0; guard < 100000; ++guard) {
    int k = First(buf, markers, &found);
    if (k >= 0) step(k);
    if (!found[whileFound]) return;
  }
}

// Splits at every single space, so two spaces in a row give an empty word; the result always holds
// at least one word.
inline std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> v;
  std::size_t start = 0;
  for (std::size_t sp; (sp = s.find(' ', start)) != std::string::npos; start = sp + 1)
    v.push_back(s.substr(start, sp - start));
  v.push_back(s.substr(start));
  return v;
}

// Returns the code paired with the first listed course name the word contains, 0 when it contains
// none.
inline int CourseCode(const std::string& word) {
  const std::pair<const char*, int> courses[] = {{"浦和", 56}, {"船橋", 57}, {"大井", 61}, {"川崎", 62}};
  for (const auto& [name, code] : courses) {
    if (Has(word, name)) return code;
  }
  return 0;
}

// ---- race card -------------------------------------------------------------

struct CardHorse {
  // hande holds the weight carried in tenths as ReadCard stores it; scratch is 1 for 除外 or 取消,
  // else 0.
  int waku = 0, hande = 0, weight1 = 0, weight2 = 0, scratch = 0;
  std::string name, sex, jockey;
};

struct Card {
  // tou counts the horses whose name cell was not empty.
  int course = 0, raceNo = 0, distance = 0, tou = 0;
  std::string time, name;
  // Index 0 is never written, since rows whose number reads as 0 or less are skipped.
  std::array<CardHorse, 19> horses{};  // by horse number
};

inline Card ReadCard(const std::string& cp932) {
  std::string buf = Page(cp932);
  const std::vector<std::string> m = {"<FONT SIZE=\"+1\"><B>", "<FONT SIZE=\"+1\" COLOR=\"#009933\">",
                                      "<TH COLSPAN=\"9\" BGCOLOR=\"#80FFFF\" ALIGN=\"CENTER\">"};
  Card card;
  // Scan is driven by the race-name marker: the scan after the name is taken no longer finds it,
  // so the table step it runs is the final one and the table is read once.
  Scan(buf, m, 1, [&](int k) {
    if (k == 0) {
      // A header resets the whole card, so a later header on the page starts it over.
      card = Card{};
      auto words = Words(Take(buf, m[0], "<BR>"));
      card.course = CourseCode(words.front());
      for (const auto& w : words) {
        if (auto r = w.find("競走"); r != std::string::npos) {
          card.raceNo = Long(w.substr(3, r - 3));  // after "第"
        } else if (auto d = w.find("Ｍ"); d != std::string::npos) {
          card.distance = Long(w.substr(0, d));
        } else if (w.size() == 5 && w[2] == ':') {
          card.time = w;
        }
      }
    } else if (k == 1) {
      card.name = Take(buf, m[1], "</FONT>");
    } else {
      Cut(buf, m[2]);
      // The first bare row after the table title must hold 変更内容; otherwise no horses are read.
      if (!Has(Take(buf, "<TR>", "</TR>"), "変更内容")) return;
      int bracket = 0;
      // At most 16 horse rows are read; once no <TR> remains, Take returns empty rows, which yield
      // no horse.
      for (int row = 0; row < 16; ++row) {
        std::string tr = Take(buf, "<TR>", "</TR>", true);
        // Two passes let a row that opens with the bracket cell take the bracket on the first pass
        // and the horse on the second; a row without one keeps the last bracket read.
        for (int pass = 0; pass < 2; ++pass) {
          int w = First(tr, {"<TH BGCOLOR=", "<TD ALIGN="});
          if (w == 0) bracket = Long(Take(tr, "<TH BGCOLOR=", "</TH>"));
          if (w != 1) continue;
          int n = Long(Take(tr, "<TD ALIGN=", "</TD>"));
          if (n <= 0) continue;
          CardHorse& h = card.horses[static_cast<std::size_t>(n)];
          h.waku = bracket;
          h.name = Take(tr, "<TH ", "</TH>");
          if (!h.name.empty()) ++card.tou;
          h.sex = Take(tr, "<TD ALIGN=", "</TD>");
          // "54.0" gives 540; an unreadable cell leaves hande at 0.
          if (auto v = Number(Take(tr, "<TD ALIGN=", "</TD>"))) h.hande = static_cast<int>(std::lround(*v * 10));
          h.jockey = Take(tr, "<TD ALIGN=", "</TD>");
          h.weight1 = Long(Take(tr, "<TD ALIGN=", "</TD>"));
          h.weight2 = Long(Take(tr, "<TD ALIGN=", "</TD>"));
          std::string change = Take(tr, "<TD ALIGN=", "</TD>");
          h.scratch = Has(change, "除外") || Has(change, "取消") ? 1 : 0;
        }
      }
    }
  });
  return card;
}

// ---- odds pages --------------------------------------------------------------

using Square = std::array<std::array<int, 19>, 19>;  // [a][b], 1-based

inline Square Unset() {
  Square s;
  for (auto& row : s) row.fill(-1);
  return s;
}

struct WinPlace {
  int n = 0;
  std::array<int, 19> win{}, lower{}, upper{};
};

inline WinPlace ReadTansho(const std::string& cp932) {
  std::string buf = Page(cp932);
  const std::vector<std::string> m = {"<TR ALIGN=\"RIGHT\">", "<TD ALIGN=\"RIGHT\">", "<TD NOWRAP"};
  WinPlace r;
  // Every horse starts at -1, so numbers absent from the page read as no odds.
  r.win.fill(-1);
  r.lower.fill(-1);
  r.upper.fill(-1);
  int h = 0;
  Scan(buf, m, 2, [&](int k) {
    if (k == 0) Cut(buf, m[0]);
    // The number cell sets the horse the following odds cells belong to, and n keeps the highest
    // number seen.
    if (k == 1) r.n = std::max(r.n, h = Long(Take(buf, m[1], "</TD>")));
    if (k != 2) return;
    // Both cells are taken before the number check, so a row without a usable number still
    // consumes its odds cells.
    std::string win = Take(buf, m[2], "</TD>"), place = Take(buf, m[2], "</TD>");
    if (h <= 0) return;
    auto hh = static_cast<std::size_t>(h);
    r.win[hh] = OddsValue(win);
    std::size_t dash = place.find('-');
    // The place cell "1.2-1.5" splits at the dash into 12 and 15; a blank cell reads no lower
    // number and both bounds stay -1.
    if (auto lo = Number(place.substr(0, dash))) {
      r.lower[hh] = static_cast<int>(std::lround(*lo * 10));
      r.upper[hh] = static_cast<int>(std::lround(Number(place.substr(dash + 1)).value_or(0) * 10));
    }
    // A scratched horse's place bounds follow its win value to -2.
    if (r.win[hh] == -2) r.lower[hh] = r.upper[hh] = -2;
  });
  return r;
}

struct Brackets {
  Square ren = Unset(), tan = Unset();
};

inline Brackets ReadWaku(const std::string& cp932) {
  std::string buf = Page(cp932);
  const std::vector<std::string> m = {"<TH NOWRAP BGCOLOR=\"#00A4FF\" COLSPAN=\"16\">", "<TR ALIGN=\"RIGHT\">",
                                      "<TH BGCOLOR=", "<TD NOWRAP"};
  Brackets b;
  bool ordered = false;
  int r = 0, column = 0;
  Scan(buf, m, 3, [&](int k) {
    // Only the unordered title contains 複式オッズ, so any other title switches to the ordered table;
    // the column count restarts with each table and each row.
    if (k == 0) ordered = !Has(Take(buf, m[0], "</TH>"), "複式オッズ"), column = 0;
    if (k == 1) Cut(buf, m[1]), column = 0;
    if (k == 2) r = Long(Take(buf, m[2], "</TH>"));
    if (k != 3) return;
    std::string cell = Take(buf, m[3], "</TD>");
    int c = ++column;
    // Cells past column 8, or in a row outside 1..8, are consumed and dropped.
    if (c > 8 || r < 1 || r > 8) return;
    int v = OddsValue(cell);
    auto cc = static_cast<std::size_t>(c), rr = static_cast<std::size_t>(r);
    if (ordered) {
      b.tan[cc][rr] = v;
    } else {
      // Unordered odds are stored at both [c][r] and [r][c]; ordered ones only at [c][r], first c
      // and second r.
      b.ren[cc][rr] = b.ren[rr][cc] = v;
    }
  });
  return b;
}

// The pair and triple pages: `store`(x, y, cell) for each odds cell under
// column header x and row header y.
struct MatrixRules {
  // Each of these markers counts as a row header, and its cell sets y.
  std::vector<std::string> rowHeaders;
  std::size_t columns = 8;
  bool numberedColumns = false;  // the table starts as 1..8 (馬単)
  bool wrap = false;             // a header beyond the table starts it over
  bool emptyHeaders = true;      // <TH COLSPAN="2"> takes a column
};

template <class Store>
int ReadMatrix(const std::string& cp932, const MatrixRules& rules, Store store) {
  std::string buf = Page(cp932);
  // The set is laid out as row start, column header, the rule's row headers, odds cell and, when
  // enabled, empty header, so the index alone tells the step what it met.
  std::vector<std::string> m = {"<TR ALIGN=\"RIGHT\">", "<TH ALIGN=\"MIDDLE\" BGCOLOR=\"#CCCCFF\" COLSPAN=\"2\">"};
  m.insert(m.end(), rules.rowHeaders.begin(), rules.rowHeaders.end());
  const std::size_t cellMarker = m.size();
  m.push_back("<TD NOWRAP");
  if (rules.emptyHeaders) m.push_back("<TH COLSPAN=\"2\">");
  std::vector<int> table(rules.columns, 0);
  // With numbered columns the table reads 1..8 before any header replaces an entry.
  for (std::size_t i = 0; rules.numberedColumns && i < table.size(); ++i) table[i] = static_cast<int>(i) + 1;
  std::size_t column = 0;
  int n = 0, y = 0;
  Scan(buf, m, cellMarker, [&](int k) {
    auto kk = static_cast<std::size_t>(k);
    if (kk == 0) {
      Cut(buf, m[0]);
      column = 0;
    } else if (kk == 1) {
      int x = Long(Take(buf, m[1], "</TH>"));
      // With wrap, a header after the table is full overwrites it from column 0; without wrap,
      // extra headers only advance the count.
      if (column >= table.size() && rules.wrap) column = 0;
      if (column < table.size()) table[column] = x;
      ++column;
    } else if (kk < cellMarker) {
      // A row header sets y for the cells that follow; n, the return value, is the highest row
      // header read.
      y = Long(Take(buf, m[kk], "</TH>"));
      n = std::max(n, y);
    } else if (kk == cellMarker) {
      std::string cell = Take(buf, m[kk], "</TD>");
      // A cell outside the table or before any row header is consumed but not stored; x comes from
      // the column table, so in 馬単 the sixth cell of a row goes to table[5], which is 6 until a
      // header replaces it.
      if (column < table.size() && y > 0) store(table[column], y, cell);
      ++column;
    } else {
      // An empty header still takes a column, keeping later cells under the right header.
      Take(buf, m[kk], "</TH>");
      ++column;
    }
  });
  return n;
}

// The positional fields are row headers, columns, numberedColumns, wrap and emptyHeaders; kUmaren
// accepts its row header written with one space or two.
inline const MatrixRules kUmaren{{"<TH NOWRAP BGCOLOR=\"#CCCCFF\">", "<TH NOWRAP  BGCOLOR=\"#CCCCFF\">"}};
inline const MatrixRules kWide{{"<TH NOWRAP"}};
inline const MatrixRules kUmatan{{"<TH BGCOLOR=\"#CCCCFF\">"}, 8, true, true, false};
inline const MatrixRules kSanrenpuku{{"<TH NOWRAP"}};
inline const MatrixRules kSanrentan{{"<TH BGCOLOR=\"#CCCCFF\">"}, 16, false, true, false};

// ---- results -----------------------------------------------------------------

struct ResultRow {
  int cyaku = 0;
  std::string name, jockey, time, margin;
};

struct Paid {
  // type is the 1-based position of the bet name in ReadPayments' list; uma fields beyond the
  // bet's horse count stay 0.
  int type = 0, uma1 = 0, uma2 = 0, uma3 = 0, money = 0;
  bool operator==(const Paid&) const = default;
};

struct Results {
  bool notFinal = false;
  std::string date;
  int distance = 0, weather = 0, baba = 0;
  std::array<ResultRow, 19> rows{};  // by horse number
  std::vector<Paid> paid;
  // success becomes true once any payment has been read.
  std::vector<int> refunded;
  bool success = false;
};

// Turns "3→12→5" into "03-12-05": up to two arrows become dashes, then each part is trimmed,
// padded with "00" and cut to its last two characters; 発売なし gives an empty string.
inline std::string PayNo(const std::string& cell) {
  if (Has(cell, "発売なし")) return {};
  std::string s = cell;
  for (int i = 0; i < 2; ++i) {
    if (auto p = s.find("→"); p != std::string::npos) s.replace(p, std::string("→").size(), "-");
  }
  std::string out;
  for (const auto& part : [&] {
         std::vector<std::string> v;
         std::size_t start = 0;
         for (std::size_t d; (d = s.find('-', start)) != std::string::npos; start = d + 1)
           v.push_back(s.substr(start, d - start));
         v.push_back(s.substr(start));
         return v;
       }()) {
    std::string p = "00" + std::string(text::Trim(part));
    out += (out.empty() ? "" : "-") + p.substr(p.size() - 2);
  }
  return out;
}

inline void ReadPayments(std::string& buf, const std::string& headerRow, Results& r) {
  // Sets each of the six columns to the 1-based position of the first bet name its white header
  // cell contains; a cell naming none leaves that column's previous type.
  auto types = [](std::string row, std::array<int, 6>& t) {
    const char* names[] = {"単勝", "複勝", "枠複", "枠単", "馬複", "馬単", "ワイド", "三連複", "三連単"};
    for (auto& col : t) {
      std::string cell = Take(row, "<FONT COLOR=\"WHITE\">", "</FONT>");
      for (int k = 0; k < 9; ++k) {
        if (Has(cell, names[k])) {
          col = k + 1;
          break;
        }
      }
    }
  };
  std::array<int, 6> type{};
  types(headerRow, type);
  const std::vector<std::string> m = {"<TABLE CLASS=\"TABLE01\">", "<TD NOWRAP ALIGN=\"LEFT\">",
                                      "<TD NOWRAP ALIGN=\"RIGHT\">", "<TH COLSPAN=\"6\" NOWRAP>",
                                      "<TR BGCOLOR=\"#0080FF\">"};
  int column = -1;
  std::string combination;
  // Driven by the refund header: the scan after it has been consumed no longer finds it, and the
  // walk stops after that step.
  Scan(buf, m, 3, [&](int k) {
    // Each TABLE01 opens the next column of the current header row; the count starts at -1 so the
    // first table is column 0.
    if (k == 0) Cut(buf, m[0]), ++column;
    if (k == 1) combination = PayNo(Take(buf, m[1], "</TD>"));
    if (k == 2) {
      std::string amount = Take(buf, m[2], "</TD>");
      std::size_t yen = amount.find("円");
      // An amount cell without 円 is not a payment; "1,230円" gives 1230.
      if (yen == std::string::npos) return;
      Paid p;
      p.type = type[static_cast<std::size_t>(column)];
      p.money = Long(amount.substr(0, yen));
      auto parts = Words(text::ReplaceAll(combination, "-", " "));
      p.uma1 = Long(parts[0]);
      // Bets from type 3 on carry a second number and from type 8 on a third; "03-12-05" gives 3,
      // 12 and 5.
      if (p.type >= 3 && parts.size() > 1) p.uma2 = Long(parts[1]);
      if (p.type >= 8 && parts.size() > 2) p.uma3 = Long(parts[2]);
      r.paid.push_back(p);
      r.success = true;
    }
    if (k == 3) {
      std::string t = Take(buf, m[3], "</TH>");
      if (Has(t, "返還なし")) return;
      // Refund numbers follow the full-width colon and are separated by 、; parts that are not
      // positive numbers are dropped.
      std::size_t colon = t.find("：");
      std::string list = colon == std::string::npos ? t : t.substr(colon + std::string("：").size());
      for (const auto& part : Words(text::ReplaceAll(list, "、", " "))) {
        if (Long(part) > 0) r.refunded.push_back(Long(part));
      }
    }
    // A new header row replaces the column types and restarts the column count.
    if (k == 4) types(Take(buf, m[4], "</TR>", true), type), column = -1;
  });
}

inline Results ReadResults(const std::string& cp932) {
  std::string buf = Page(cp932);
  Results r;
  if (Has(buf, "指定されたレースは、成績が確定していません。")) {
    r.notFinal = true;
    return r;
  }
  const std::vector<std::string> m = {"<TH ALIGN=\"LEFT\">", "<TR ALIGN=\"RIGHT\">", "<TR BGCOLOR=\"#0080FF\">"};
  Scan(buf, m, 2, [&](int k) {
    if (k == 0) {
      std::string header = Take(buf, m[0], "</TH>");
      // Only the header holding 天候 is parsed for distance, weather, going and date.
      if (!Has(header, "天候")) return;
      for (const auto& w : Words(header)) {
        if (auto d = w.find("Ｍ"); d != std::string::npos) {
          r.distance = Long(w.substr(0, d));
        } else if (Has(w, "天候")) {
          // 小雨 is tested before 雨 and 小雪 before 雪 because the shorter word is contained in the
          // longer one.
          r.weather = Has(w, "晴")     ? 1
                      : Has(w, "曇")   ? 2
                      : Has(w, "小雨") ? 4
                      : Has(w, "雨")   ? 3
                      : Has(w, "小雪") ? 6
                      : Has(w, "雪")   ? 5
                                       : 0;
        } else if (Has(w, "馬場")) {
          // 不 is tested before 良 because 不良 contains 良.
          r.baba = Has(w, "不") ? 4 : Has(w, "良") ? 1 : Has(w, "稍") ? 2 : Has(w, "重") ? 3 : 0;
        } else if (Has(w, "年") && Has(w, "月") && Has(w, "日")) {
          r.date = w;
        }
      }
    } else if (k == 1) {
      std::string row = Take(buf, m[1], "</TR>", true);
      std::string finish = Take(row, "<TH NOWRAP", "</TH>");
      // Non-finishers get negative codes in place of a position; otherwise the position is read as
      // a number.
      int cyaku = Has(finish, "取消")   ? -1
                  : Has(finish, "除外") ? -2
                  : Has(finish, "中止") ? -3
                  : Has(finish, "失格") ? -4
                                        : Long(finish);
      int n = Long(Take(row, "<TH NOWRAP", "</TH>"));
      // Rows without a horse number are skipped.
      if (n <= 0) return;
      ResultRow& x = r.rows[static_cast<std::size_t>(n)];
      x.cyaku = cyaku;
      x.name = Take(row, "<TH NOWRAP", "</TH>");
      x.jockey = Take(row, "<TH NOWRAP", "</TH>");
      // The last cell is the time only for the winner and only when it holds a point; otherwise it
      // is stored as the margin.
      std::string last = Take(row, "<TH NOWRAP", "</TH>");
      (Has(last, ".") && cyaku == 1 ? x.time : x.margin) = last;
    } else {
      std::string row = Take(buf, m[2], "</TR>", true);
      if (!Has(row, "払　戻　金")) ReadPayments(buf, row, r);
    }
  });
  return r;
}

}  // namespace velmora::spat4sim::reader
