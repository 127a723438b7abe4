#pragma once
// The odds browser's 買い目 window: the browser's marks turned into
// tickets of one bet type, bought as a box, a nagashi or a formation (the
// marks' meaning for each is written above the list), with each ticket's
// odds, stake, payout and value, the points and composite odds, and stakes
// for the budget in its box. It follows the browser's marks, race and
// reloads, and its bet type follows the matrix buttons; the list goes to the
// clipboard or a CSV file. Everything shown comes from windowlogic/tickets.

#include <QWidget>
#include <array>
#include <functional>

#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"
#include "windowlogic/tickets/Tickets.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;
class QPushButton;

namespace velmora::ui {

class TicketsView final : public QWidget {
  Q_OBJECT

 public:
  explicit TicketsView(QWidget* parent = nullptr);
  ~TicketsView() override;

  // The shown race with the browser's marks and bet-type buttons; the list
  // is made again.
  void SetRace(const windowlogic::RaceData& race, const windowlogic::OddsBrowserState& state, const QString& title);

  // The user's choices, as the window's controls set them.
  void SetBetType(BetType type);
  void SetKind(windowlogic::TicketKind kind);
  void SetBudget(int yen);  // 0: no stakes
  void CopyToClipboard() const;
  // Writes the CSV (code page 932, CR LF) to `path`; false with the reason.
  bool SaveCsv(const QString& path, QString* error = nullptr) const;
  // The CSV file chooser (tests answer it without a dialog).
  using SaveDialog = std::function<QString(QWidget*, const QString& proposed)>;
  void SetSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }

  const windowlogic::TicketSet& Tickets() const { return set_; }
  BetType ShownType() const { return type_; }
  // The list: a row per ticket, asked only for the rows in view.
  QTableView& List() { return *list_; }
  QString SummaryText() const;
  QString MeaningText() const;
  QString ProblemText() const;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Rebuild();
  void ChooseCsvFile();

  windowlogic::RaceData race_;
  windowlogic::PerBrowserHorse<std::int32_t> marks_{};
  std::array<std::int32_t, windowlogic::kMatrixBetTypes> buttons_{};
  BetType type_ = BetType::Umaren;
  windowlogic::TicketKind kind_ = windowlogic::TicketKind::Box;
  int budget_ = 0;
  windowlogic::TicketSet set_;
  SaveDialog saveDialog_;

  QComboBox* cbType_ = nullptr;
  QComboBox* cbKind_ = nullptr;
  QSpinBox* budgetBox_ = nullptr;
  QLabel* lblMeaning_ = nullptr;
  QTableView* list_ = nullptr;
  class ListModel;
  ListModel* model_ = nullptr;
  QLabel* lblSummary_ = nullptr;
  QLabel* lblProblem_ = nullptr;
  QPushButton* btnCopy_ = nullptr;
  QPushButton* btnCsv_ = nullptr;
};

}  // namespace velmora::ui
