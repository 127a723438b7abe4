#include "app/cli/CliOptions.h"

#include <string_view>

namespace velmora::cli {
namespace {

// "--name VALUE" or "--name=VALUE" at argv[i]; advances i past the value.
// Returns 1 when taken, 0 when argv[i] is another argument, -1 when the
// value is missing or empty ("--site """ must not quietly leave the
// built-in address in force), -2 when the option was given before.
int TakeValue(std::string_view name, int argc, const char* const* argv, int& i, std::string& value) {
  std::string_view a = argv[i];
  const bool joined = a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=';
  if (a != name && !joined) return 0;
  if (!value.empty()) return -2;
  if (a == name) {
    if (i + 1 >= argc) return -1;
    value = argv[++i];
  } else {
    value = a.substr(name.size() + 1);
  }
  return value.empty() ? -1 : 1;
}

// The first option of a command's arguments that is given twice ("--race 1
// --race 2", also as "--race=2"): which one counts would be a guess.
std::string_view RepeatedOption(const std::vector<std::string>& args) {
  std::vector<std::string_view> seen;
  for (const std::string& a : args) {
    if (!a.starts_with("--")) continue;
    std::string_view name = std::string_view(a).substr(0, a.find('='));
    for (std::string_view s : seen) {
      if (s == name) return name;
    }
    seen.push_back(name);
  }
  return {};
}

}  // namespace

std::string UnknownOptionText(std::string_view argument) {
  if (!argument.starts_with("-")) return "オプションでない引数は使えません。";
  return std::string(argument.substr(0, argument.find('='))) + " というオプションはありません。";
}

std::string MissingValueText(std::string_view option) { return std::string(option) + " の値がありません。"; }

std::string RepeatedOptionText(std::string_view option) {
  return std::string(option) + " が2回指定されています。";
}

std::string FlagValueText(std::string_view option) { return std::string(option) + " は値をとりません。"; }

std::string MissingOptionText(std::string_view option) { return std::string(option) + " を指定してください。"; }

std::string BadValueText(std::string_view option, std::string_view value, std::string_view expected) {
  // A space between a word in Latin letters and the particle, as in "all を".
  const bool latin = !expected.empty() && static_cast<unsigned char>(expected.back()) < 0x80;
  return std::string(option) + " の値 " + std::string(value) + " は使えません。" + std::string(expected) +
         (latin ? " を" : "を") + "指定してください。";
}

bool ParseGlobalOptions(int argc, const char* const* argv, GlobalOptions& options, std::string& error) {
  struct Valued {
    std::string_view name;
    std::string* value;
  };
  const Valued valued[] = {{"--home", &options.home}, {"--site", &options.site}, {"--ca-file", &options.caFile}};
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    bool taken = false;
    for (const Valued& v : valued) {
      int r = TakeValue(v.name, argc, argv, i, *v.value);
      if (r < 0) {
        error = r == -2 ? RepeatedOptionText(v.name) : MissingValueText(v.name);
        return false;
      }
      taken = taken || r > 0;
      if (taken) break;
    }
    if (taken) continue;
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--debug") {
      options.debug = true;
    } else if (a == "--odds-time") {
      options.oddsTime = true;
    } else if (options.command.empty() && !a.starts_with("-")) {
      options.command = a;
    } else if (!options.command.empty()) {
      options.args.emplace_back(a);
    } else {
      error = UnknownOptionText(a);
      return false;
    }
  }
  if (std::string_view twice = RepeatedOption(options.args); !twice.empty()) {
    error = RepeatedOptionText(twice);
    return false;
  }
  return true;
}

std::string SwitchText(const GlobalOptions& options) {
  std::string text;
  if (options.debug) text += "/debug";
  if (options.oddsTime) text += text.empty() ? "/OddsTime" : " /OddsTime";
  return text;
}

}  // namespace velmora::cli
