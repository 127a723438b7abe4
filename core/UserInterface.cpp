/*
 * Writes messages and progress of the terminal front end to two streams. Cancellation is one
 * process-wide flag: the static RequestCancel sets it, and IsCancelled and IsStopRequested read it
 * on any instance. Progress runs as BeginProgress, then a SetProgressLabel before each page and a
 * StepProgress after it, then EndProgress. So each line shows the count of pages finished before
 * that page.
 */
#include "core/UserInterface.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace velmora {
namespace {
// A volatile sig_atomic_t, so a signal handler may set it. No method here sets it back to 0, so
// once set, every later check reports a cancel.
volatile std::sig_atomic_t gCancel = 0;
}

void TerminalUserInterface::RequestCancel() { gCancel = 1; }

MessageAnswer TerminalUserInterface::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                                 MessageButtons buttons) {
  // Question, None and Information all print as お知らせ; only Critical and Warning get their own
  // word.
  const char* kind = icon == MessageIcon::Critical ? "エラー"
                     : icon == MessageIcon::Warning ? "警告"
                                                    : "お知らせ";
  messageOut_ << kind << ": " << text;
  if (!caption.empty()) messageOut_ << " [" << caption << "]";
  messageOut_ << '\n';
  switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    // Without assumeYes_ the answer is the safe one: Cancel here, No for both Yes/No kinds.
    case MessageButtons::OkCancel: return assumeYes_ ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return assumeYes_ ? MessageAnswer::Yes : MessageAnswer::No;
  }
  // Reached only for a value outside the four listed enumerators.
  return MessageAnswer::Ok;
}

void TerminalUserInterface::BeginProgress(int maximum) {
  maximum_ = maximum;
  value_ = 0;
}

// value_ is kept, so a count of 1 shown as [1/39] goes on as [2/3] after the maximum becomes 3.
void TerminalUserInterface::SetProgressMaximum(int maximum) { maximum_ = maximum; }

void TerminalUserInterface::SetProgressLabel(std::string_view label) {
  // std::endl flushes each line, so the line appears at once even when output is piped.
  if (!quiet_) progressOut_ << "[" << value_ << "/" << maximum_ << "] " << label << std::endl;
}

void TerminalUserInterface::StepProgress() { ++value_; }

bool TerminalUserInterface::IsCancelled() const { return gCancel != 0; }

// Each page's line shows the count before the page: the last page's count
// comes here. Work that fetched nothing (a failed login) ends without one.
void TerminalUserInterface::EndProgress() {
  // value_ is 0 when no page was stepped, as after a failed login, so nothing is printed.
  if (quiet_ || value_ == 0) return;
  progressOut_ << "[" << value_ << "/" << maximum_ << "] " << (IsCancelled() ? "中止" : "完了") << std::endl;
}

}  // namespace velmora
