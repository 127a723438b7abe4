#pragma once
// How the headless core reaches the person in front of the program. The
// windows implement these with Qt; the command-line tool with the terminal;
// tests with ScriptedUserInterface, which answers questions in advance.

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A message box. Returns the button pressed.
  virtual MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                    MessageButtons buttons) = 0;

  // Lets pending window events run (repaint, cancel button, timers). Called
  // at fixed points of long work on the one thread.
  virtual void ProcessEvents() {}

  // Progress of long work with cancel. BeginProgress shows the window,
  // EndProgress hides it. SetProgressMaximum changes the maximum of the
  // running progress and keeps its count: work that learns its real size on
  // the way (a race's field size) tells it.
  virtual void BeginProgress(int maximum) { (void)maximum; }
  virtual void SetProgressMaximum(int maximum) { (void)maximum; }
  virtual void SetProgressLabel(std::string_view label) { (void)label; }
  virtual void StepProgress() {}
  // Bytes of a page answer as they arrive (headers and body): the download
  // window counts them for the running progress.
  virtual void AddReceivedBytes(std::uint64_t bytes) { (void)bytes; }
  virtual bool IsCancelled() const { return false; }
  virtual void EndProgress() {}

  // The program is asked to end (SIGINT, SIGTERM): the work under way, a page
  // transfer too, ends at its next check, whether it shows progress or not.
  virtual bool IsStopRequested() const { return false; }

  // The main window's small login progress bar.
  virtual void SetLoginProgressMax(int maximum) { (void)maximum; }
  virtual void StepLoginProgress() {}

  // Convenience for an OK box.
  void Inform(std::string_view text, std::string_view caption = "ベルモラSPAT4",
              MessageIcon icon = MessageIcon::Information) {
    ShowMessage(text, caption, icon, MessageButtons::Ok);
  }
};

// Terminal: messages go to `messageOut` (standard error) as "警告: text";
// questions take their default answer (the first button) unless `assumeYes`
// is set, in which case Yes/OK. Progress goes to `progressOut`: a line
// "[count/maximum] page" per page.
class TerminalUserInterface : public UserInterface {
 public:
  explicit TerminalUserInterface(bool assumeYes = false, std::ostream& progressOut = std::cout,
                                 std::ostream& messageOut = std::cerr)
      : assumeYes_(assumeYes), progressOut_(progressOut), messageOut_(messageOut) {}
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void BeginProgress(int maximum) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressLabel(std::string_view label) override;
  void StepProgress() override;
  bool IsCancelled() const override;
  bool IsStopRequested() const override { return IsCancelled(); }
  // Prints the final count ("[n/n] 完了", or "中止" after a cancel).
  void EndProgress() override;
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Set from a signal handler (Ctrl-C, SIGTERM): work stops at its next
  // check, a page transfer within a tenth of a second.
  static void RequestCancel();

 private:
  bool assumeYes_;
  std::ostream& progressOut_;
  std::ostream& messageOut_;
  bool quiet_ = false;
  int maximum_ = 0;
  int value_ = 0;
};

}  // namespace velmora
