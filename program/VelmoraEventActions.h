#pragma once
// The time events' work for the headless runner (velmora-cli run), over the
// program-wide state of mMain: the meeting refresh of F1, the Nankan.api
// component over our own SPAT4 session, the download pass and the day
// archive of the automation object clsVelmora, and the end of the run. The
// main window's scheduler uses the same object.
//
// A tick's actions hold the program folder's lock (program/FolderWriter.h,
// shared with the window program's other actions): while another process
// writes there, or another action of this program runs, the tick runs
// nothing, logs why (once, not every 5 seconds) and its events are tried
// again at the next tick.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "automation/TimeEventActions.h"
#include "core/SiteConfig.h"
#include "program/FolderWriter.h"
#include "program/mMain.h"

namespace velmora {

class clsSPAT4;
class clsVelmora;

// The day archive: Archive / yyyy / spat4_yyyymmdd.lzh from the day folder
// of `date` under the data folder. The archive's path, or nullopt when
// nothing was archived (no date, no day folder or no files; logged).
std::optional<std::filesystem::path> ArchiveDayFolder(const Environment& env, const Settings& settings, DateTime date);

// Said (log, terminal) when the events due wait for another process.
inline constexpr std::string_view kTickPostponedText = "時刻イベントを次のタイマーに見送ります";

class VelmoraEventActions : public TimeEventActions {
 public:
  // `program` names this program in the lock file ("velmora", "run").
  VelmoraEventActions(mMain& main, const SiteConfig& site, std::string program = "velmora");
  ~VelmoraEventActions() override;
  VelmoraEventActions(const VelmoraEventActions&) = delete;
  VelmoraEventActions& operator=(const VelmoraEventActions&) = delete;

  // As the automation object's switch: on only for the value 1. The
  // runner sets it before every tick.
  void SetHideDownload(std::int32_t value) { hideDownload_ = value == 1; }
  bool HideDownload() const { return hideDownload_; }

  bool UpdateKaisaiInfo() override;
  void DownloadData(std::int32_t mask) override;
  void ArchiveFile() override;
  bool DownloadNankanKaisaiInfo() override;
  void CloseProgram() override { closeRequested_ = true; }
  bool BeginActions() override;
  void EndActions() override;

  bool CloseRequested() const { return closeRequested_; }
  // The automation object: the download pass and the PAT export.
  clsVelmora& Velmora();
  // This program's writer of the program folder.
  FolderWriter& Writer() { return writer_; }
  // How long a tick waits for another process to finish writing: not at
  // all by default, the next tick comes soon.
  void SetTickWait(std::chrono::milliseconds wait) { tickWait_ = wait; }
  // Why the last tick with an event due could not begin; empty when it could.
  const std::string& TickRefusal() const { return tickRefusal_; }

 private:
  clsSPAT4& Session();

  mMain& main_;
  const SiteConfig& site_;
  std::unique_ptr<clsSPAT4> session_;
  std::unique_ptr<clsVelmora> velmora_;
  FolderWriter writer_;
  std::optional<FolderWriter::Entry> tick_;
  std::chrono::milliseconds tickWait_{0};
  std::string tickRefusal_;
  bool hideDownload_ = false;
  bool closeRequested_ = false;
};

}  // namespace velmora
