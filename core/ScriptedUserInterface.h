#pragma once
// A UserInterface for tests: answers questions from a queue set up in advance
// (like a message box whose next answer is known), records every message and
// progress call, and can cancel after a given number of steps.

#include <deque>
#include <string>
#include <utility>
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
    progressMaximums.push_back(maximum);
    progressCount = 0;
    progressShown = true;
  }
  void SetProgressMaximum(int maximum) override {
    progressMaximum = maximum;
    progressMaximums.push_back(maximum);
  }
  void SetProgressLabel(std::string_view label) override {
    progressLabels.emplace_back(label);
    progressAtLabels.emplace_back(progressCount, progressMaximum);
  }
  void StepProgress() override {
    ++progressSteps;
    ++progressCount;
  }
  bool IsCancelled() const override { return cancelAfter_ >= 0 && progressSteps >= cancelAfter_; }
  void EndProgress() override { progressShown = false; }
  void SetLoginProgressMax(int maximum) override { loginMax = maximum; }
  void StepLoginProgress() override { ++loginSteps; }

  std::vector<Message> messages;
  std::vector<std::string> progressLabels;
  // The count since BeginProgress and the maximum when each label came (what
  // a progress display shows beside the page).
  std::vector<std::pair<int, int>> progressAtLabels;
  int progressMaximum = 0;
  // Every maximum given, by BeginProgress and SetProgressMaximum.
  std::vector<int> progressMaximums;
  int progressSteps = 0;  // all steps, over every progress run
  int progressCount = 0;  // steps since the last BeginProgress
  bool progressShown = false;
  int eventPumps = 0;
  int loginMax = 0;
  int loginSteps = 0;

 private:
  std::deque<MessageAnswer> answers_;
  int cancelAfter_ = -1;
};

}  // namespace velmora
