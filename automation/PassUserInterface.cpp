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
  if (!hidden_) outer_.BeginProgress(maximum);
}

void PassUserInterface::SetProgressLabel(std::string_view label) {
  if (!hidden_) outer_.SetProgressLabel(label);
}

void PassUserInterface::StepProgress() {
  if (!hidden_) outer_.StepProgress();
}

void PassUserInterface::EndProgress() {
  if (!hidden_) outer_.EndProgress();
}

}  // namespace velmora
