#pragma once
// The odds browser's 過去の成績 window: the highlighted horse's earlier
// races in the odds history (day, course, race, final win odds, popularity,
// finish), newest first. What it shows comes from windowlogic/pastraces.

#include <QWidget>
#include <memory>

#include "history/HistoryStore.h"
#include "windowlogic/pastraces/PastRaces.h"

class QLabel;
class QPushButton;

namespace velmora::ui {

class OddsGridView;

class PastRacesView final : public QWidget {
  Q_OBJECT

 public:
  explicit PastRacesView(QWidget* parent = nullptr);
  ~PastRacesView() override;

  // Shows horse `horse` named `name` with what the history answered, at the
  // browser's grid font.
  void ShowHorse(int horse, const std::string& name, history::HorseHistoryResult result, const QFont& font);

  const windowlogic::PastRacesGrid* Grid() const { return grid_.get(); }
  QString TitleText() const;
  QString NoteText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<windowlogic::PastRacesGrid> grid_;
  QLabel* lblTitle_;
  OddsGridView* table_;
  QLabel* lblNote_;
  QPushButton* btnClose_;
};

}  // namespace velmora::ui
