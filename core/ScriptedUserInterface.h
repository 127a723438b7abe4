#pragma once
// A UserInterface for tests: answers questions from a queue set up in advance
// (like a message box whose next answer is known), records every message and
// progress call, and can cancel after a given number of steps.

#include <deque>
#include <string>
#include <vector>

#include "core/UserInterface.h"

namespace velmora {

class ScriptedUserInterface : public UserInterface {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  void SetNextAnswer(MessageAnswer a) { answers_.push_back(a); }
  // Cancel becomes true once this many StepProgress calls were made (-1: never).
  void CancelAfterSteps(int steps) { cancelAfter_ = steps; }

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override {
    messages.push_back({std::string(text), std::string(caption), icon, buttons});
    if (!answers_.empty()) {
      MessageAnswer a = answers_.front();
      answers_.pop_front();
      return a;
    }
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::No
                                                                                        : MessageAnswer::Ok;
  }
  void ProcessEvents() override { ++eventPumps; }
  void BeginProgress(int maximum) override {
    progressMaximum = maximum;
    progressShown = true;
  }
  void SetProgressLabel(std::string_view label) override { progressLabels.emplace_back(label); }
  void StepProgress() override { ++progressSteps; }
  bool IsCancelled() const override { return cancelAfter_ >= 0 && progressSteps >= cancelAfter_; }
  void EndProgress() override { progressShown = false; }
  void SetLoginProgressMax(int maximum) override { loginMax = maximum; }
  void StepLoginProgress() override { ++loginSteps; }

  std::vector<Message> messages;
  std::vector<std::string> progressLabels;
  int progressMaximum = 0;
  int progressSteps = 0;
  bool progressShown = false;
  int eventPumps = 0;
  int loginMax = 0;
  int loginSteps = 0;

 private:
  std::deque<MessageAnswer> answers_;
  int cancelAfter_ = -1;
};

}  // namespace velmora
