/*
 * Turns a damaged load into the message shown to the user.
 */
#include "core/RaceFileLoad.h"

namespace velmora {

std::string DamageText(const RaceFileLoad& load) {
  return load.Damaged() ? "ファイルが壊れています: " + load.detail : std::string();
}

}  // namespace velmora
