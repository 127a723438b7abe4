#pragma once
// The race name as the PAT headers carry it: a main title and a sub title of
// 28 bytes each. The name is split at the ideographic space; a first piece
// naming the meeting's edition ("第10回") takes the second piece with it into
// the main title, in half-width forms. The main title loses every space; the
// sub title is the remaining pieces, each followed by a space.

#include <string>
#include <string_view>

namespace velmora {

class PatRaceTitle {
 public:
  static constexpr int kTitleWidth = 28;

  // Both titles blank (no race card).
  PatRaceTitle();
  static PatRaceTitle FromRaceName(std::string_view name);

  // Each exactly 28 bytes of code page 932.
  const std::string& Main() const { return main_; }
  const std::string& Sub() const { return sub_; }

 private:
  PatRaceTitle(std::string_view main, std::string_view sub);

  std::string main_;
  std::string sub_;
};

}  // namespace velmora
