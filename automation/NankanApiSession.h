#pragma once
// The Nankan.api meeting component done with the program's own SPAT4
// session: DownloadKaisaiInfo logs in and saves the day's meetings as
// KaisaiInfo.KAI in the data tree; DownloadAllRaceForm downloads and
// converts every race card of those meetings, saves KaisaiInfo.KAI again
// (with the field sizes the cards gave) and logs out. It shows nothing.
//
// The saved meeting page goes to baseFolder / "spat4"; the data tree is the
// account's data folder, or baseFolder / "data" when that is empty.

#include <array>
#include <cstdint>
#include <memory>

#include "automation/NankanApi.h"
#include "core/Environment.h"
#include "core/MeetingTable.h"
#include "core/Settings.h"
#include "core/SiteConfig.h"
#include "core/clsLog.h"

namespace velmora {

class clsSPAT4;

// Who logs in (the user's settings), and where the data tree is. Never
// logged or shown.
struct NankanApiAccount {
  Settings settings;
  std::filesystem::path dataFolder;
};

class NankanApiSession : public NankanApi {
 public:
  NankanApiSession(const Environment& env, const SiteConfig& site, NankanApiAccount account);
  ~NankanApiSession() override;
  NankanApiSession(const NankanApiSession&) = delete;
  NankanApiSession& operator=(const NankanApiSession&) = delete;

  void SetBaseFolder(const std::filesystem::path& folder) override { base_ = folder; }
  const std::filesystem::path& baseFolder() const override { return base_.Root(); }
  bool DownloadKaisaiInfo() override;
  bool DownloadAllRaceForm() override;
  DateTime kaisaiDate() const override { return date_; }

  // No pause between pages (tests against the simulated site).
  void SetNoPagePause(bool on) { noPagePause_ = on; }

 private:
  clsSPAT4& Session();
  std::filesystem::path DataFolder() const;
  void Logout();

  const Environment& env_;
  const SiteConfig& site_;
  NankanApiAccount account_;
  ProgramFolder base_;
  clsLog log_;
  std::unique_ptr<clsSPAT4> session_;
  // The component's own day, apart from the program's (which reads the
  // KaisaiInfo.KAI this writes).
  MeetingTable table_;
  DateTime date_;
  bool loggedIn_ = false;
  bool noPagePause_ = false;
};

}  // namespace velmora
