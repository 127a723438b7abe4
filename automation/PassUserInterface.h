#pragma once
// The user interface a download pass hands to its session: it passes
// everything on to the program's user interface, except that with
// HideDownload on it shows nothing (no progress, no message box) and sees
// no cancel. It also counts the pages of each download (a page begins with
// its progress label and is answered with a progress step), and notes why
// the first page that got no answer failed, while the HTTP client still
// holds the reason.

#include <string>

#include "core/UserInterface.h"

namespace velmora {

class clsNet;

class PassUserInterface final : public UserInterface {
 public:
  explicit PassUserInterface(UserInterface& outer) : outer_(outer) {}

  void SetHidden(bool hidden) { hidden_ = hidden; }
  bool Hidden() const { return hidden_; }
  // The client whose failures are read when a page got no answer.
  void WatchNet(const clsNet* net) { net_ = net; }

  // Starts counting one download; EndDownload closes its last page.
  void BeginDownload();
  void EndDownload();
  int PagesAsked() const { return asked_; }
  int PagesAnswered() const { return answered_; }
  // The HTTP client's failure code of the first page without an answer; 0 when every page was answered.
  long FirstNoAnswer() const { return firstNoAnswer_; }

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
  void ClosePage();

  UserInterface& outer_;
  const clsNet* net_ = nullptr;
  bool hidden_ = false;
  bool pageOpen_ = false;
  int asked_ = 0;
  int answered_ = 0;
  long firstNoAnswer_ = 0;
};

}  // namespace velmora
