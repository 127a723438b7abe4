#pragma once
// The user interface a download pass hands to its session: it passes
// everything on to the program's user interface, except that with
// HideDownload on it shows nothing (no progress, no message box) and sees
// no cancel.

#include "core/UserInterface.h"

namespace velmora {

class PassUserInterface final : public UserInterface {
 public:
  explicit PassUserInterface(UserInterface& outer) : outer_(outer) {}

  void SetHidden(bool hidden) { hidden_ = hidden; }

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void ProcessEvents() override { outer_.ProcessEvents(); }
  void BeginProgress(int maximum) override;
  void SetProgressLabel(std::string_view label) override;
  void StepProgress() override;
  bool IsCancelled() const override { return !hidden_ && outer_.IsCancelled(); }
  void EndProgress() override;
  void SetLoginProgressMax(int maximum) override { outer_.SetLoginProgressMax(maximum); }
  void StepLoginProgress() override { outer_.StepLoginProgress(); }

 private:
  UserInterface& outer_;
  bool hidden_ = false;
};

}  // namespace velmora
