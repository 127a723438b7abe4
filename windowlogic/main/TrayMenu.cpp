/*
 * Returns the tray menu's three entries in a fixed order; the middle one is disabled and only
 * shows whether the odds-time mode runs.
 */
#include "windowlogic/main/TrayMenu.h"

namespace velmora::windowlogic {

std::vector<TrayMenuEntry> TrayMenuEntries(bool oddsTimeMode) {
  return {
      {TrayCommand::ShowWindow, "ウィンドウを表示", true},
      {TrayCommand::UnattendedState,
       oddsTimeMode ? "自動取得: 実行中 (/OddsTime)" : "自動取得: 停止中 (/OddsTime で起動すると動きます)", false},
      {TrayCommand::Quit, "終了", true},
  };
}

}  // namespace velmora::windowlogic
