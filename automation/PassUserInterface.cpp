#include "automation/PassUserInterface.h"

#include "spat4/clsNet.h"

namespace velmora {

void PassUserInterface::BeginDownload() {
  pageOpen_ = false;
  asked_ = 0;
  answered_ = 0;
  firstNoAnswer_ = 0;
}

void PassUserInterface::EndDownload() {
  ClosePage();
  // A request made without a page of its own (the odds menu) that failed.
  if (firstNoAnswer_ == 0 && asked_ == 0 && net_ != nullptr) firstNoAnswer_ = net_->LastFailure();
}

// A page still open when the next begins (or the download ends) got no
// answer; no request has been made since, so the client still says why.
void PassUserInterface::ClosePage() {
  if (pageOpen_ && firstNoAnswer_ == 0 && net_ != nullptr) {
    firstNoAnswer_ = net_->LastFailure() != 0 ? net_->LastFailure() : -1;
  }
  pageOpen_ = false;
}

MessageAnswer PassUserInterface::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                             MessageButtons buttons) {
  if (!hidden_) return outer_.ShowMessage(text, caption, icon, buttons);
  // Unattended: the operations that show messages also log them; a question
  // takes the answer that changes nothing.
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageAnswer::No;
  }
  return MessageAnswer::Ok;
}

void PassUserInterface::BeginProgress(int maximum) {
  if (!hidden_) outer_.BeginProgress(maximum);
}

void PassUserInterface::SetProgressLabel(std::string_view label) {
  ClosePage();
  pageOpen_ = true;
  ++asked_;
  if (!hidden_) outer_.SetProgressLabel(label);
}

void PassUserInterface::StepProgress() {
  if (pageOpen_) ++answered_;
  pageOpen_ = false;
  if (!hidden_) outer_.StepProgress();
}

void PassUserInterface::EndProgress() {
  if (!hidden_) outer_.EndProgress();
}

}  // namespace velmora
