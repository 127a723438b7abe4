#pragma once
// The flat bar of the login progress and of the download window: a
// background colour with a red part filled from the left. When a run of
// steps completes, the bar keeps its look for a moment before it is
// cleared; that pause is a timer, not a sleep, so the window keeps
// answering, and changes made meanwhile show once it ends.

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace velmora {

class ProgressStrip : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressStrip(QWidget* parent = nullptr);

  // The part filled in red, 0 to 1.
  void SetFraction(double fraction);
  double Fraction() const { return fraction_; }
  void SetBackground(const QColor& colour);
  QColor Background() const { return background_; }
  // Keeps the bar as it looks now for `ms` milliseconds.
  void Hold(int ms);
  bool Holding() const { return hold_.isActive(); }
  // The part painted red now, in pixels.
  int FilledWidth() const;

  static const QColor kFill;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0.0;
  QColor background_;
  QTimer hold_;
  double heldFraction_ = 0.0;
  QColor heldBackground_;
};

}  // namespace velmora
