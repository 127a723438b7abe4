#include "automation/PassUserInterface.h"

namespace velmora {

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
  shownMaximum_ = maximum;
  if (!hidden_) outer_.BeginProgress(maximum);
}

void PassUserInterface::SetProgressMaximum(int maximum) {
  shownMaximum_ = maximum;
  if (!hidden_) outer_.SetProgressMaximum(maximum);
}

void PassUserInterface::FollowProgress() {
  if (progress_ != nullptr && progress_->Total() != shownMaximum_) SetProgressMaximum(progress_->Total());
}

// A page's name comes before the page: the field size read from the last
// page (the race card, the 単勝 page) counts before the name is shown.
void PassUserInterface::SetProgressLabel(std::string_view label) {
  if (progress_ != nullptr && progress_->Follow()) FollowProgress();
  if (!hidden_) outer_.SetProgressLabel(label);
}

void PassUserInterface::StepProgress() {
  if (progress_ != nullptr) progress_->Step();
  if (!hidden_) outer_.StepProgress();
}

void PassUserInterface::EndProgress() {
  if (!hidden_) outer_.EndProgress();
}

}  // namespace velmora
