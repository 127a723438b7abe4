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
#include <QTableWidget>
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
constexpr std::array<wl::TicketKind, 3> kKinds{wl::TicketKind::Box, wl::TicketKind::Nagashi, wl::TicketKind::Formation};

QString DefaultSaveDialog(QWidget* owner, const QString& proposed) {
  return ui::ChooseSaveFile(owner, QStringLiteral("CSVファイル名を入力してください"), proposed,
                            QStringLiteral("CSVファイル (*.csv);;全てのファイル (*)"));
}

QTableWidgetItem* Item(const std::string& text, Qt::Alignment align) {
  auto* item = new QTableWidgetItem(Q(text));
  item->setTextAlignment(align | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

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
  budgetBox_->setRange(0, 10000000);
  budgetBox_->setSingleStep(1000);
  budgetBox_->setGroupSeparatorShown(true);
  budgetBox_->setSuffix(QStringLiteral(" 円"));
  budgetBox_->setSpecialValueText(QStringLiteral("予算なし"));
  budgetBox_->setToolTip(QStringLiteral("予算: 払戻ができるだけ揃うように100円単位で分けます"));
  lblMeaning_ = new QLabel(this);
  lblMeaning_->setObjectName(QStringLiteral("lblMeaning"));
  list_ = new QTableWidget(0, 5, this);
  list_->setObjectName(QStringLiteral("ticketList"));
  list_->setHorizontalHeaderLabels({QStringLiteral("組番"), QStringLiteral("オッズ"), QStringLiteral("金額"),
                                    QStringLiteral("払戻"), QStringLiteral("期待値")});
  list_->verticalHeader()->setVisible(false);
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < 5; ++c) list_->setColumnWidth(c, c == 0 ? 70 : c == 3 ? 100 : 70);
  list_->horizontalHeaderItem(4)->setToolTip(
      QStringLiteral("単勝オッズから見た的中率 × オッズ (1.00以上は赤: 単勝の見方より高く払う)"));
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

  connect(cbType_, &QComboBox::activated, this, [this](int i) { SetBetType(kTypes[static_cast<std::size_t>(i)]); });
  connect(cbKind_, &QComboBox::activated, this, [this](int i) { SetKind(kKinds[static_cast<std::size_t>(i)]); });
  connect(budgetBox_, &QSpinBox::valueChanged, this, [this](int yen) {
    budget_ = yen;
    Rebuild();
  });
  connect(btnCopy_, &QPushButton::clicked, this, &TicketsView::CopyToClipboard);
  connect(btnCsv_, &QPushButton::clicked, this, &TicketsView::ChooseCsvFile);
  Rebuild();
}

TicketsView::~TicketsView() = default;

void TicketsView::SetRace(const wl::RaceData& race, const wl::OddsBrowserState& state, const QString& title) {
  race_ = race;
  marks_ = state.Marks;
  // The bet type follows the matrix buttons: when they change, the first one switched on.
  if (state.BetTypeOn != buttons_) {
    buttons_ = state.BetTypeOn;
    for (int k = 0; k < wl::kMatrixBetTypes; ++k)
      if (buttons_[static_cast<std::size_t>(k)] == 1) {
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
  cbType_->setCurrentIndex(static_cast<int>(std::find(kTypes.begin(), kTypes.end(), type_) - kTypes.begin()));
  cbKind_->setCurrentIndex(static_cast<int>(std::find(kKinds.begin(), kKinds.end(), kind_) - kKinds.begin()));
  lblMeaning_->setText(Q(wl::MarksMeaning(type_, kind_)));
  set_ = wl::BuildTickets(race_, wl::RequestFromMarks(marks_, race_, type_, kind_));
  if (budget_ > 0) wl::SpreadStakes(set_, budget_);

  list_->setUpdatesEnabled(false);
  list_->setRowCount(set_.Points());
  const bool stakes = set_.Spent > 0;
  for (int r = 0; r < set_.Points(); ++r) {
    const wl::Ticket& t = set_.Tickets[static_cast<std::size_t>(r)];
    list_->setItem(r, 0, Item(t.Label(), Qt::AlignLeft));
    list_->setItem(r, 1, Item(wl::TicketOddsText(t.Odds), Qt::AlignRight));
    list_->setItem(r, 2, Item(stakes ? wl::YenText(t.Stake) : "", Qt::AlignRight));
    list_->setItem(r, 3, Item(stakes ? wl::YenText(t.Payout) : "", Qt::AlignRight));
    QTableWidgetItem* value = Item(wl::TicketValueText(t.Value), Qt::AlignRight);
    if (const auto color = wl::TicketValueColor(t.Value)) value->setForeground(QColor(color->r, color->g, color->b));
    list_->setItem(r, 4, value);
  }
  list_->setUpdatesEnabled(true);
  lblSummary_->setText(Q(wl::TicketSummary(set_)));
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
  btnCopy_->setEnabled(set_.Points() > 0);
  btnCsv_->setEnabled(set_.Points() > 0);
}

QString TicketsView::SummaryText() const { return lblSummary_->text(); }
QString TicketsView::MeaningText() const { return lblMeaning_->text(); }
QString TicketsView::ProblemText() const { return lblProblem_->text(); }

void TicketsView::CopyToClipboard() const {
  QApplication::clipboard()->setText(Q(wl::TicketTypeName(type_) + "\n" + wl::TicketListText(set_)));
}

bool TicketsView::SaveCsv(const QString& path, QString* error) const {
  std::string why;
  if (WriteFileAtomic(PathFromUtf8(S(path)), text::EncodeCp932(wl::TicketCsv(set_)), &why)) return true;
  if (error) *error = Q(why);
  return false;
}

void TicketsView::ChooseCsvFile() {
  const QString path = saveDialog_(this, QStringLiteral("買い目.csv"));
  if (path.isEmpty()) return;
  QString error;
  if (!SaveCsv(path, &error)) {
    lblProblem_->setText(QStringLiteral("CSVファイルを書けませんでした: ") + error);
    lblProblem_->setVisible(true);
  }
}

void TicketsView::closeEvent(QCloseEvent* event) {
  emit Closed();
  QWidget::closeEvent(event);
}

}  // namespace velmora::ui
