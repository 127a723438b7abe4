/*
 * Builds the 買い目 window and keeps its ticket list in step with the browser and with the window's
 * own controls. Each input ends in Rebuild: SetRace from the browser, the type and kind combos,
 * and the budget box. Rebuild makes a fresh TicketSet from the marks through windowlogic, spreads
 * stakes when a budget is set, and then tells ListModel to resize and repaint. ListModel reads its
 * rows straight from set_ by reference, so it has to be told through Changed after each rebuild.
 * Copy and CSV save work on the set as last built.
 */
#include "ui/oddsbrowser/TicketsView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QAbstractTableModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "ui/FileDialogs.h"
#include "ui/UiStyle.h"
#include "windowlogic/tickets/TicketMarks.h"
#include "windowlogic/tickets/TicketText.h"

namespace velmora::ui {
namespace {

namespace wl = windowlogic;

// The types of the matrix buttons, in their order (core/BetType.h).
constexpr const std::array<BetType, kMatrixBetTypes>& kTypes = kMatrixColumns;
// Same order as the items added to cbKind_, so the index from `activated` picks the kind directly.
constexpr std::array<wl::TicketKind, 3> kKinds{wl::TicketKind::Box, wl::TicketKind::Nagashi, wl::TicketKind::Formation};

// The default file chooser. SetSaveDialog replaces it so tests can answer without a dialog.
QString DefaultSaveDialog(QWidget* owner, const QString& proposed) {
  return ui::ChooseSaveFile(owner, QStringLiteral("CSVファイル名を入力してください"), proposed,
                            QStringLiteral("CSVファイル (*.csv);;全てのファイル (*)"));
}

}  // namespace

// The ticket list as the table asks for it: the texts, alignment and the
// value's colour of the rows in view, from the ticket set (no item per cell
// made at every rebuild). The rows follow the set's size by insertions and
// removals, so the columns keep the widths they have.
class TicketsView::ListModel final : public QAbstractTableModel {
 public:
  ListModel(const wl::TicketSet& set, QObject* parent) : QAbstractTableModel(parent), set_(set) {}

  // Brings the row count to the set's size by removing or inserting only the difference. Then it
  // marks every cell changed, because the tickets that remain may differ too. Example: going from
  // 60 tickets to 12 removes rows 12..59, then reports rows 0..11 in all 5 columns as changed.
  void Changed() {
    const int now = set_.Points();
    if (now < rows_) {
      beginRemoveRows({}, now, rows_ - 1);
      rows_ = now;
      endRemoveRows();
    } else if (now > rows_) {
      beginInsertRows({}, rows_, now - 1);
      rows_ = now;
      endInsertRows();
    }
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, kColumns - 1));
  }

  // A flat table: an index with a valid parent has no children.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
  // Cells can be selected but not edited.
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

  QVariant data(const QModelIndex& index, int role) const override {
    // Rebuild replaces set_ before it calls Changed, so rows_ can briefly exceed the set's size.
    // Rows past the set answer nothing.
    if (!index.isValid() || index.row() >= set_.Points()) return {};
    const wl::Ticket& t = set_.Tickets[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Q(TextOf(t, column));
      case Qt::TextAlignmentRole:
        // The 組番 column is left-aligned and the number columns are right-aligned.
        return QVariant::fromValue((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      case Qt::ForegroundRole:
        // Column 4 is the value column. It gets a colour only when TicketValueColor returns one;
        // otherwise the default text colour stays.
        if (column == 4) {
          if (const auto color = wl::TicketValueColor(t.Value)) return QBrush(QColor(color->r, color->g, color->b));
        }
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    static const std::array<QString, kColumns> kTitles{QStringLiteral("組番"), QStringLiteral("オッズ"),
                                                       QStringLiteral("金額"), QStringLiteral("払戻"),
                                                       QStringLiteral("期待値")};
    // Only horizontal headers have titles, and only column 4 has a tooltip.
    if (role == Qt::DisplayRole) return kTitles[static_cast<std::size_t>(section)];
    if (role == Qt::ToolTipRole && section == 4)
      return QStringLiteral("単勝オッズから見た的中率 × オッズ (1.00以上は赤: 単勝の見方より高く払う)");
    return {};
  }

 private:
  static constexpr int kColumns = 5;

  std::string TextOf(const wl::Ticket& t, int column) const {
    // Without a budget nothing is spent, so the stake and payout columns stay blank instead of
    // showing zero yen.
    const bool stakes = set_.Spent > 0;
    switch (column) {
      case 0:
        return t.Label();
      case 1:
        return wl::TicketOddsText(t.Odds);
      case 2:
        return stakes ? wl::YenText(t.Stake) : "";
      case 3:
        return stakes ? wl::YenText(t.Payout) : "";
      default:
        return wl::TicketValueText(t.Value);
    }
  }

  // Refers to the owning view's set_, which Rebuild reassigns in place, so the reference keeps
  // pointing at the current set.
  const wl::TicketSet& set_;
  int rows_ = 0;
};

TicketsView::TicketsView(QWidget* parent) : QWidget(parent, Qt::Window), saveDialog_(DefaultSaveDialog) {
  setObjectName(QStringLiteral("TicketsView"));
  setWindowTitle(QStringLiteral("買い目"));
  cbType_ = new QComboBox(this);
  cbType_->setObjectName(QStringLiteral("cbTicketType"));
  for (BetType t : kTypes) cbType_->addItem(Q(wl::TicketTypeName(t)));
  cbKind_ = new QComboBox(this);
  cbKind_->setObjectName(QStringLiteral("cbTicketKind"));
  cbKind_->addItems({QStringLiteral("ボックス"), QStringLiteral("流し"), QStringLiteral("フォーメーション")});
  budgetBox_ = new QSpinBox(this);
  budgetBox_->setObjectName(QStringLiteral("budget"));
  // Range 0 to 10,000,000 yen. At the minimum, 0, the box shows the special text in place of a
  // number.
  budgetBox_->setRange(0, 10000000);
  budgetBox_->setSingleStep(1000);
  budgetBox_->setGroupSeparatorShown(true);
  budgetBox_->setSuffix(QStringLiteral(" 円"));
  budgetBox_->setSpecialValueText(QStringLiteral("予算なし"));
  budgetBox_->setToolTip(QStringLiteral("予算: 払戻ができるだけ揃うように100円単位で分けます"));
  lblMeaning_ = new QLabel(this);
  lblMeaning_->setObjectName(QStringLiteral("lblMeaning"));
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("ticketList"));
  // Parented to the list view, so it is deleted with it.
  model_ = new ListModel(set_, list_);
  list_->setModel(model_);
  list_->verticalHeader()->setVisible(false);
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Column widths are fixed here. Changed inserts and removes rows instead of resetting the model,
  // so these widths are kept.
  for (int c = 0; c < 5; ++c) list_->setColumnWidth(c, c == 0 ? 70 : c == 3 ? 100 : 70);
  lblSummary_ = new QLabel(this);
  lblSummary_->setObjectName(QStringLiteral("lblSummary"));
  lblSummary_->setWordWrap(true);
  lblProblem_ = new QLabel(this);
  lblProblem_->setObjectName(QStringLiteral("lblProblem"));
  lblProblem_->setWordWrap(true);
  QPalette palette = lblProblem_->palette();
  palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
  lblProblem_->setPalette(palette);
  btnCopy_ = new QPushButton(QStringLiteral("コピー"), this);
  btnCopy_->setObjectName(QStringLiteral("btnCopy"));
  btnCsv_ = new QPushButton(QStringLiteral("CSV保存"), this);
  btnCsv_->setObjectName(QStringLiteral("btnTicketCsv"));

  auto* top = new QHBoxLayout;
  top->addWidget(cbType_);
  top->addWidget(cbKind_);
  top->addWidget(budgetBox_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnCopy_);
  bottom->addWidget(btnCsv_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lblMeaning_);
  layout->addWidget(list_, 1);
  layout->addWidget(lblProblem_);
  layout->addWidget(lblSummary_);
  layout->addLayout(bottom);
  resize(420, 480);

  // `activated` fires only on user choices, not on setCurrentIndex. Because of that, Rebuild's own
  // syncing of the combos does not loop back here.
  connect(cbType_, &QComboBox::activated, this, [this](int i) { SetBetType(kTypes[static_cast<std::size_t>(i)]); });
  connect(cbKind_, &QComboBox::activated, this, [this](int i) { SetKind(kKinds[static_cast<std::size_t>(i)]); });
  // setValue from SetBudget also emits valueChanged, so a programmatic budget rebuilds too.
  // Setting the value it already has emits nothing and rebuilds nothing.
  connect(budgetBox_, &QSpinBox::valueChanged, this, [this](int yen) {
    budget_ = yen;
    Rebuild();
  });
  connect(btnCopy_, &QPushButton::clicked, this, &TicketsView::CopyToClipboard);
  connect(btnCsv_, &QPushButton::clicked, this, &TicketsView::ChooseCsvFile);
  // With no race and no marks yet, this first build gives an empty list with Copy and CSV
  // disabled.
  Rebuild();
}

TicketsView::~TicketsView() = default;

void TicketsView::SetRace(const wl::RaceData& race, const wl::OddsBrowserState& state, const QString& title) {
  race_ = race;
  // The marks are copied, so later clicks in the browser reach this window only through another
  // SetRace.
  marks_ = state.Marks;
  // The bet type follows the matrix buttons: when they change, the first one switched on.
  if (state.BetTypeOn != buttons_) {
    buttons_ = state.BetTypeOn;
    for (int k = 0; k < wl::kMatrixBetTypes; ++k)
      if (buttons_[static_cast<std::size_t>(k)] == 1) {
        // Example: buttons {0, 1, 1, ...} stop at k = 1, giving the type of the second button.
        type_ = wl::TicketTypeOfButton(k);
        break;
      }
  }
  setWindowTitle(title);
  Rebuild();
}

void TicketsView::SetBetType(BetType type) {
  type_ = type;
  Rebuild();
}

void TicketsView::SetKind(wl::TicketKind kind) {
  kind_ = kind;
  Rebuild();
}

void TicketsView::SetBudget(int yen) { budgetBox_->setValue(yen); }

void TicketsView::Rebuild() {
  // Puts the combos back on type_ and kind_ after a programmatic SetBetType or SetKind.
  cbType_->setCurrentIndex(static_cast<int>(std::find(kTypes.begin(), kTypes.end(), type_) - kTypes.begin()));
  cbKind_->setCurrentIndex(static_cast<int>(std::find(kKinds.begin(), kKinds.end(), kind_) - kKinds.begin()));
  lblMeaning_->setText(Q(wl::MarksMeaning(type_, kind_)));
  set_ = wl::BuildTickets(race_, wl::RequestFromMarks(marks_, race_, type_, kind_));
  // Stakes are spread only for a positive budget. At 0 the set keeps Spent at 0, so the stake
  // columns stay blank.
  if (budget_ > 0) wl::SpreadStakes(set_, budget_);

  // Must follow the assignment to set_, because the model reads the new set when it repaints.
  model_->Changed();
  lblSummary_->setText(Q(wl::TicketSummary(set_)));
  // The build error, the stake problem and the horses left out are joined into one red label, one
  // per line. The label is hidden when all three are empty.
  QStringList problems;
  if (!set_.Error.empty()) problems << Q(set_.Error);
  if (!set_.StakeProblem.empty()) problems << Q(set_.StakeProblem);
  if (!set_.LeftOut.empty()) {
    QStringList left;
    for (const std::string& l : set_.LeftOut) left << Q(l);
    problems << QStringLiteral("対象外: ") + left.join(QStringLiteral("、"));
  }
  lblProblem_->setText(problems.join(QLatin1Char('\n')));
  lblProblem_->setVisible(!problems.isEmpty());
  // Copy and CSV save are disabled while the set has no tickets.
  btnCopy_->setEnabled(set_.Points() > 0);
  btnCsv_->setEnabled(set_.Points() > 0);
}

QString TicketsView::SummaryText() const { return lblSummary_->text(); }
QString TicketsView::MeaningText() const { return lblMeaning_->text(); }
QString TicketsView::ProblemText() const { return lblProblem_->text(); }

void TicketsView::CopyToClipboard() const {
  // The clipboard text starts with the bet type's name on its own line, followed by the ticket
  // list text.
  QApplication::clipboard()->setText(Q(wl::TicketTypeName(type_) + "\n" + wl::TicketListText(set_)));
}

bool TicketsView::SaveCsv(const QString& path, QString* error) const {
  std::string why;
  // The CSV text is encoded to code page 932 before it is written. On failure the reason goes into
  // `why`.
  if (WriteFileAtomic(PathFromUtf8(S(path)), text::EncodeCp932(wl::TicketCsv(set_)), &why)) return true;
  if (error) *error = Q(why);
  return false;
}

void TicketsView::ChooseCsvFile() {
  const QString path = saveDialog_(this, QStringLiteral("買い目.csv"));
  // An empty path means the dialog was cancelled, so nothing is written.
  if (path.isEmpty()) return;
  QString error;
  if (!SaveCsv(path, &error)) {
    // The write error replaces the problem label until the next Rebuild rewrites it.
    lblProblem_->setText(QStringLiteral("CSVファイルを書けませんでした: ") + error);
    lblProblem_->setVisible(true);
  }
}

void TicketsView::closeEvent(QCloseEvent* event) {
  // The browser listens to Closed to uncheck its tickets button. hide() sends no close event, so
  // the signal comes only when the window itself is closed.
  emit Closed();
  QWidget::closeEvent(event);
}

}  // namespace velmora::ui
