#pragma once
// The main window's small login bar as the user interface sees it.

namespace velmora {

class LoginProgressView {
 public:
  virtual ~LoginProgressView() = default;
  // Clears the bar and sets the number of steps (negative: 0).
  virtual void ProgressMax(int maximum) = 0;
  // One step.
  virtual void Progress() = 0;
};

}  // namespace velmora
