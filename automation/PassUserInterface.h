#pragma once
// The user interface a download pass hands to its session: it passes
// everything on to the program's user interface, except that with
// HideDownload on it shows nothing (no progress, no message box) and sees
// no cancel (a stop request of the program it sees). With a PassProgress it counts the pages against the pass's
// total and shows the total anew when it changes (before each page's name,
// and when the pass asks, FollowProgress).

#include "automation/PassProgress.h"
#include "core/UserInterface.h"

namespace velmora {

class PassUserInterface final : public UserInterface {
 public:
  explicit PassUserInterface(UserInterface& outer) : outer_(outer) {}

  void SetHidden(bool hidden) { hidden_ = hidden; }
  // The total the steps count towards; null: none.
  void SetProgress(PassProgress* progress) { progress_ = progress; }
  // Shows the total when it differs from the maximum shown.
  void FollowProgress();

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void ProcessEvents() override { outer_.ProcessEvents(); }
  void BeginProgress(int maximum) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressLabel(std::string_view label) override;
  void StepProgress() override;
  void AddReceivedBytes(std::uint64_t bytes) override {
    if (!hidden_) outer_.AddReceivedBytes(bytes);
  }
  bool IsCancelled() const override { return !hidden_ && outer_.IsCancelled(); }
  // Transfers stop with the program, and while the pass fetches its race
  // pages (SetCancelStops) on the cancel of the progress it shows: the
  // page under way ends at once, the logout after it still goes out.
  bool IsStopRequested() const override { return outer_.IsStopRequested() || (cancelStops_ && IsCancelled()); }
  void SetCancelStops(bool on) { cancelStops_ = on; }
  void EndProgress() override;
  void SetLoginProgressMax(int maximum) override { outer_.SetLoginProgressMax(maximum); }
  void StepLoginProgress() override { outer_.StepLoginProgress(); }

 private:
  UserInterface& outer_;
  bool hidden_ = false;
  bool cancelStops_ = false;
  PassProgress* progress_ = nullptr;
  int shownMaximum_ = 0;
};

}  // namespace velmora
