/*
 * Turns the spat4sim argument list into Spat4SimOptions. A Parser walks the arguments in order.
 * The three value-less flags set booleans directly, and every other name consumes the next
 * argument through Apply, which validates it and stores it. The --clock text is only checked
 * during the walk. It is turned into a Clock after the loop, because SimClockSpec::Make needs the
 * simulated date, and --date may come later or fall back to the machine's today. The first bad or
 * missing value ends parsing with a message.
 */
#include "tools/spat4sim/SimCommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmora::spat4sim {
namespace {

// Requires a colon as well as a successful DateTime parse, so text without one is rejected
// whatever DateTime::Parse makes of it. The result counts minutes from midnight, e.g. "06:30"
// gives 390.
std::optional<int> ParseMinuteOfDay(std::string_view hm) {
  auto t = DateTime::Parse(hm);
  if (!t || hm.find(':') == std::string_view::npos) return std::nullopt;
  CivilDateTime c = t->ToCivil();
  return c.hour * 60 + c.minute;
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  // The whole text must be consumed, so "80x" or "" fail even when a prefix is a valid number.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseSpeed(std::string_view s, double& speed) {
  // strtod needs a NUL-terminated string, hence the copy. The value must use every character, be
  // above zero and be finite, so "0", "-2", "2x" and an overflowing "1e999" are all refused.
  std::string copy(s);
  char* end = nullptr;
  speed = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && speed > 0 && std::isfinite(speed);
}

bool IsDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

std::optional<SimServiceHours> ParseHours(std::string_view s) {
  std::size_t dash = s.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto open = ParseMinuteOfDay(s.substr(0, dash));
  std::string_view closeText = s.substr(dash + 1);
  // "24:00" is taken as 1440 without going through ParseMinuteOfDay. Open must come strictly
  // before close, so "06:00-23:30" gives {360, 1410}, while a range across midnight or an empty
  // one is refused.
  auto close = closeText == "24:00" ? std::optional<int>(24 * 60) : ParseMinuteOfDay(closeText);
  if (!open || !close || *open >= *close) return std::nullopt;
  return SimServiceHours{*open, *close};
}

struct Parser {
  SimCommandLine line;
  // Defaults to "real" and is validated by Apply; after the loop its parse is dereferenced without
  // a check, which relies on that validation.
  std::string clockText = "real";
  bool dateGiven = false;

  // Options with a value; false when the value is bad.
  bool Apply(const std::string& name, const std::string& v) {
    Spat4SimOptions& o = line.options;
    // Assigns even an empty value, but then reports it as bad.
    auto setText = [&v](auto& target) {
      target = v;
      return !v.empty();
    };
    if (name == "--port") return ParseNumber(v, o.port) && o.port >= 0 && o.port <= 65535;
    if (name == "--seed") return ParseNumber(v, o.seed);
    if (name == "--clock") return setText(clockText) && SimClockSpec::Parse(v).has_value();
    if (name == "--cert-dir") return setText(o.certDir);
    if (name == "--cert") return setText(o.certFile);
    if (name == "--key") return setText(o.keyFile);
    if (name == "--ca") return setText(o.caFile);
    if (name == "--log") return setText(o.requestLogFile);
    if (name == "--latency") return ParseNumber(v, o.latencyMs) && o.latencyMs >= 0;
    if (name == "--date") return ApplyDate(v);
    if (name == "--member") return ApplyMember(v);
    if (name == "--birth") return ApplyBirth(v);
    if (name == "--hours") return ApplyHours(v);
    if (name == "--fault") return ApplyFault(v);
    // Unknown option names land here as well, so the caller cannot tell them apart from a bad
    // value.
    return false;
  }

  bool ApplyDate(const std::string& v) {
    auto d = DateTime::Parse(v);
    // Refuses a value that carries a time of day, since its date part would differ from the whole
    // value.
    if (!d || d->IsEmpty() || d->DatePart() != *d) return false;
    line.options.date = *d;
    dateGiven = true;
    return true;
  }
  bool ApplyMember(const std::string& v) {
    if (!IsDigits(v) || v.size() > 8) return false;
    // Left-pads to eight digits, so "42" is stored as "00000042". More than eight digits, or any
    // non-digit, is refused.
    line.options.credentials.memberNumber = std::string(8 - v.size(), '0') + v;
    return true;
  }
  bool ApplyBirth(const std::string& v) {
    if (v.size() != 8 || !IsDigits(v) || !DateTime::Parse(v)) return false;
    line.options.credentials.birthDate = v;
    return true;
  }
  bool ApplyHours(const std::string& v) {
    auto h = ParseHours(v);
    if (h) line.options.hours = *h;
    return h.has_value();
  }
  bool ApplyFault(const std::string& v) {
    auto rule = FaultRule::Parse(v);
    if (rule) line.options.faults.push_back(*rule);
    return rule.has_value();
  }
};

}  // namespace

std::optional<SimClockSpec> SimClockSpec::Parse(std::string_view text) {
  // "real" yields the default spec. Otherwise the text must read start=HH:MM, optionally followed
  // by ",speed=N"; any other suffix after the comma is refused.
  if (text == "real") return SimClockSpec{};
  if (text.substr(0, 6) != "start=") return std::nullopt;
  std::string_view rest = text.substr(6);
  std::size_t comma = rest.find(',');
  auto start = ParseMinuteOfDay(rest.substr(0, comma));
  if (!start) return std::nullopt;
  SimClockSpec spec{false, *start, 1.0};
  if (comma != std::string_view::npos) {
    std::string_view speed = rest.substr(comma + 1);
    if (speed.substr(0, 6) != "speed=" || !ParseSpeed(speed.substr(6), spec.speed)) return std::nullopt;
  }
  return spec;
}

std::shared_ptr<const Clock> SimClockSpec::Make(DateTime date, const Clock& machine) const {
  if (real) {
    DateTime now = machine.Now();
    // On the machine's own date the plain system clock is used. On any other date a clock starts
    // at the same time of day on the simulated date, e.g. 14:30 is a fraction of about 0.604 of a
    // day, times 86400 gives 52200 seconds.
    if (now.DatePart() == date.DatePart()) return std::make_shared<SystemClock>();
    return std::make_shared<ShiftedClock>(
        date.DatePart().AddSeconds((now.Serial() - now.DatePart().Serial()) * 86400.0), 1.0);
  }
  // A fixed start runs from startMinute on the simulated date at the given speed, whatever the
  // machine time.
  return std::make_shared<ShiftedClock>(date.DatePart().AddMinutes(startMinute), speed);
}

std::optional<SimCommandLine> SimCommandLine::Parse(const std::vector<std::string>& args, const Clock& machine,
                                                    std::string& error) {
  Parser p;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      p.line.help = true;
    } else if (a == "--service-stopped") {
      p.line.options.serviceStopped = true;
    } else if (a == "--long-shot-race") {
      p.line.options.longShotRace = true;
    } else if (i + 1 >= args.size() || !p.Apply(a, args[i + 1])) {
      error =
          i + 1 >= args.size() ? "missing value or unknown option: " + a : "bad value for " + a + ": " + args[i + 1];
      return std::nullopt;
    } else {
      // Skips the value that Apply just consumed.
      ++i;
    }
  }
  Spat4SimOptions& o = p.line.options;
  // A certificate file without a key file, or the reverse, is refused. --ca alone passes this
  // check.
  if (o.certFile.empty() != o.keyFile.empty()) {
    error = "--cert and --key go together";
    return std::nullopt;
  }
  if (!p.dateGiven) o.date = machine.Today();
  // Built only now, because Make needs the final date.
  o.clock = SimClockSpec::Parse(p.clockText)->Make(o.date, machine);
  return p.line;
}

const char* SimCommandLine::Usage() {
  return "usage: spat4sim [--port N] [--seed N] [--date YYYY-MM-DD]\n"
         "                [--clock real|start=HH:MM[,speed=N]] [--cert-dir DIR]\n"
         "                [--cert FILE --key FILE [--ca FILE]]\n"
         "                [--member NNNNNNNN] [--birth YYYYMMDD] [--hours HH:MM-HH:MM]\n"
         "                [--service-stopped] [--long-shot-race]\n"
         "                [--fault SPEC]... [--latency MS] [--log FILE]\n"
         "fault SPEC: kind[,n=N][,handler=H][,path=TEXT][,times=T][,ms=MS]\n"
         "            kinds: delay drop truncate 500 empty error stop redirect trickle\n";
}

}  // namespace velmora::spat4sim
