/*
 * Accepts only the exact request shapes the site's own pages send. Field names, their order and
 * their count are checked before any value is parsed. Values that do not parse become -1. Parse
 * then requires the named meeting and race to exist on the day, and for odds pages a known kind
 * and a first horse within the field.
 */
#include "tools/spat4sim/SimRaceRequest.h"

#include <string_view>
#include <vector>

namespace velmora::spat4sim {
namespace {

// A whole number written as the site writes it: digits without leading
// zeros (or exactly `width` digits when width > 0); -1 otherwise.
int Number(std::string_view s, std::size_t width = 0) {
  // At most four digits keeps v well inside int. With width 2, "01" gives 1 while "1" gives -1;
  // with no width, "0" passes but "02" gives -1.
  if (s.empty() || s.size() > 4 || (width > 0 && s.size() != width)) return -1;
  if (width == 0 && s.size() > 1 && s[0] == '0') return -1;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool NamesAre(const SimForm& form, std::initializer_list<std::string_view> names) {
  const auto& f = form.Fields();
  if (f.size() != names.size()) return false;
  std::size_t i = 0;
  for (std::string_view n : names) {
    // Names are compared position by position, so a reordered field fails as surely as an extra
    // one.
    if (f[i++].name != n) return false;
  }
  return true;
}

// There is no bounds check; callers use it only after NamesAre has fixed the field count.
const std::string& At(const SimForm& form, std::size_t i) { return form.Fields()[i].value; }

bool IsForm(const SimPageRequest& r) {
  // Compares the first 33 characters, the whole form type, so a charset parameter after it still
  // matches.
  return r.http.method == "POST" && r.http.contentType.substr(0, 33) == "application/x-www-form-urlencoded";
}

std::optional<SimRaceRequest> PlainPage(const SimPageRequest& r) {
  SimRaceRequest q;
  if (r.http.method == "GET" && r.http.body.empty() && NamesAre(r.query, {"HANDLERR", "PLACEIDR", "RACER"})) {
    q.place = Number(At(r.query, 1));
    q.race = Number(At(r.query, 2), 2);
    return q;
  }
  // The race-card buttons of the meeting page: the button's name carries the race.
  const auto& f = r.form.Fields();
  if (r.handler == "WP103S" && IsForm(r) && r.http.query.empty() && f.size() == 3 && f[0].name == "HANDLERR" &&
      f[1].name == "PLACEIDR" && f[2].name.size() == 7 && f[2].name.compare(0, 5, "RACER") == 0) {
    q.place = Number(f[1].value);
    // A button named "RACER01" yields race 1; the button's value is never read.
    q.race = Number(std::string_view(f[2].name).substr(5), 2);
    return q;
  }
  return std::nullopt;
}

std::optional<SimRaceRequest> OddsPage(const SimPageRequest& r) {
  if (!IsForm(r)) return std::nullopt;
  SimRaceRequest q;
  if (r.http.query.empty() &&
      NamesAre(r.form, {"HANDLERR", "PLACEIDR", "RACER", "KINDINFOR", "PLACE", "RACE", "SHIKILINK"})) {
    // The repeated fields must equal their originals as text, so PLACE=02 against PLACEIDR=2 fails
    // as well.
    if (At(r.form, 4) != At(r.form, 1) || At(r.form, 5) != At(r.form, 2) || At(r.form, 6) != At(r.form, 3)) {
      return std::nullopt;
    }
    q.place = Number(At(r.form, 1));
    q.race = Number(At(r.form, 2), 2);
    q.kind = Number(At(r.form, 3));
    // Kinds 8 and 9 open on first horse 1; any higher kind also gets 1 here but is rejected by
    // IsKind in Parse.
    q.firstHorse = q.kind >= 8 ? 1 : 0;
    return q;
  }
  if (!NamesAre(r.query, {"HANDLERR", "PLACEIDR", "RACER", "KINDINFOR"}) || r.form.Fields().size() != 3) {
    return std::nullopt;
  }
  q.place = Number(At(r.query, 1));
  q.race = Number(At(r.query, 2), 2);
  q.kind = Number(At(r.query, 3));
  int h = Number(At(r.form, 0));
  // For h = 3 the body must be exactly UMANUM=3, sanrenLink2-1=3 and an empty sanrenLink2-2.
  std::string link = "sanrenLink" + std::to_string(h - 1);
  if ((q.kind != 8 && q.kind != 9) || h < 1 || !NamesAre(r.form, {"UMANUM", link + "-1", link + "-2"}) ||
      At(r.form, 1) != At(r.form, 0) || !At(r.form, 2).empty()) {
    return std::nullopt;
  }
  q.firstHorse = h;
  return q;
}

bool IsKind(int kind) {
  for (int k : {1, 3, 5, 6, 7, 8, 9}) {
    if (k == kind) return true;
  }
  return false;
}

}  // namespace

std::optional<SimRaceRequest> SimRaceRequest::Parse(const SimPageRequest& request) {
  std::optional<SimRaceRequest> q;
  if (request.handler == "WP110S") {
    q = OddsPage(request);
  } else if (request.handler == "WP103S" || request.handler == "WP105S" || request.handler == "WP109S") {
    q = PlainPage(request);
  }
  if (!q) return std::nullopt;
  const SimMeeting* meeting = request.day.Meeting(q->place - 1);
  const SimRace* race = meeting ? meeting->Race(q->race) : nullptr;
  if (race == nullptr) return std::nullopt;
  if (request.handler == "WP110S" && !IsKind(q->kind)) return std::nullopt;
  // FieldSize counts every runner on the card, scratched ones included, so any first horse up to
  // the full field is accepted.
  if (q->firstHorse > race->FieldSize()) return std::nullopt;
  return q;
}

}  // namespace velmora::spat4sim
