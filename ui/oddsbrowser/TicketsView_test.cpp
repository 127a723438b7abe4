// The 買い目 window, offscreen, driven from the odds browser on a simulated
// day: marks clicked in the horse grid and a bet-type button become the
// ticket list; the kind, the budget, a race change, the clipboard and the
// CSV file with its dialog answered.
#include "ui/oddsbrowser/TicketsView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QBrush>
#include <QTableView>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "program/testsupport/SimOddsDay.h"
#include "ui/UiStyle.h"
#include "ui/main/AppActions.h"
#include "ui/oddsbrowser/frmView.h"
#include "ui/testsupport/QtTestApp.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/tickets/TicketText.h"

namespace velmora {
namespace {

namespace wl = windowlogic;

TEST(TicketsView, FromTheMarksToTheCsv) {
  test::QtApp();
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.races = {1, 2};
  o.snapshots = 1;
  ASSERT_TRUE(day.Make(o)) << day.Error();

  AppActions actions(day.Main(), day.Site().site);
  auto* view = new frmView(day.Main(), actions);
  view->setAttribute(Qt::WA_DeleteOnClose, false);
  const std::unique_ptr<frmView> owner(view);
  view->ShowRaceOf(0, 1);
  view->show();
  // 軸 on horse 1, (a) on 2 and 3, (b) on 4 and 5 (rows are in horse-number order).
  view->ClickHorseGrid(1, 0);
  for (int row : {2, 3}) view->ClickHorseGrid(row, 1);
  for (int row : {4, 5}) view->ClickHorseGrid(row, 2);
  view->ToggleBetType(MatrixColumnOf(BetType::Sanrentan));
  view->ShowTicketsView(true);
  ui::TicketsView* tickets = view->TicketsWindow();
  ASSERT_NE(tickets, nullptr);
  ASSERT_TRUE(tickets->isVisible());
  EXPECT_EQ(tickets->ShownType(), BetType::Sanrentan);  // the button switched on
  EXPECT_TRUE(tickets->windowTitle().contains(QStringLiteral("1R")));

  // A box of the five marked horses: 5 × 4 × 3 tickets (the simulated day sells all of them).
  EXPECT_EQ(tickets->MeaningText(), QStringLiteral("ボックス: ◎ ▲ ×"));
  EXPECT_EQ(tickets->Tickets().Points(), 60);
  EXPECT_EQ(tickets->List().model()->rowCount(), 60);
  // The nagashi: 軸 1 first, then two of the four others in order.
  tickets->SetKind(wl::TicketKind::Nagashi);
  EXPECT_EQ(tickets->MeaningText(), QStringLiteral("流し: 軸 ◎ → 相手 ▲ ×"));
  EXPECT_EQ(tickets->List().model()->rowCount(), 12);
  EXPECT_EQ(tickets->List().model()->index(0, 0).data().toString(), QStringLiteral("1-2-3"));
  // The formation: 1 / 1,2,3 / 1,2,3,4,5 gives 2 × 3 = 6.
  tickets->SetKind(wl::TicketKind::Formation);
  EXPECT_EQ(tickets->List().model()->rowCount(), 6);
  EXPECT_TRUE(tickets->SummaryText().startsWith(QStringLiteral("点数 6  合成オッズ ")))
      << ui::S(tickets->SummaryText());

  // A mark click follows at once: (b) off horse 5.
  view->ClickHorseGrid(5, 2);
  EXPECT_EQ(tickets->List().model()->rowCount(), 4);
  // The budget: stakes and payouts, a value coloured where the ticket pays above the win pool.
  tickets->SetBudget(10000);
  const wl::TicketSet& set = tickets->Tickets();
  ASSERT_EQ(set.Points(), 4);
  EXPECT_GT(set.Spent, 9000);
  EXPECT_LE(set.Spent, 10000);
  EXPECT_EQ(tickets->List().model()->index(0, 2).data().toString(), ui::Q(wl::YenText(set.Tickets[0].Stake)));
  EXPECT_TRUE(tickets->SummaryText().contains(QStringLiteral("金額 ")));
  for (int r = 0; r < 4; ++r) {
    const auto color = wl::TicketValueColor(set.Tickets[static_cast<std::size_t>(r)].Value);
    if (color) {
      EXPECT_EQ(tickets->List().model()->index(r, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(color->r, color->g, color->b));
    }
  }

  // The clipboard and the CSV, with the file dialog answered.
  tickets->CopyToClipboard();
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("点数 4")))
      << ui::S(QApplication::clipboard()->text());
  const std::filesystem::path csv = day.Home() / "買い目.csv";
  QString proposed;
  tickets->SetSaveDialog([&](QWidget*, const QString& p) {
    proposed = p;
    return ui::Q(PathToUtf8(csv));
  });
  tickets->findChild<QPushButton*>(QStringLiteral("btnTicketCsv"))->click();
  EXPECT_EQ(proposed, QStringLiteral("買い目.csv"));
  const std::string bytes = test::TempDir::Read(csv);
  EXPECT_EQ(bytes, text::EncodeCp932(wl::TicketCsv(set)));
  EXPECT_EQ(text::DecodeCp932(bytes).rfind("組番,オッズ,金額,払戻,期待値\r\n1-", 0), 0U);

  // Another race: the marks are gone, so is the list; the window says why.
  view->SelectRace(2);
  EXPECT_TRUE(tickets->windowTitle().contains(QStringLiteral("2R")));
  EXPECT_EQ(tickets->List().model()->rowCount(), 0);
  EXPECT_FALSE(tickets->ProblemText().isEmpty());
  if (const QByteArray folder = qgetenv("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
    // The README's picture: VELMORA_SCREENSHOT_DIR=... ui_tests --gtest_filter=TicketsView.*
    // The six favourites: 軸 on the first, (a) on the next two, (b) on three more.
    view->SelectRace(1);
    std::vector<int> horses;
    for (int h = 0; h < view->Race().ShownHorses(); ++h)
      if (view->Race().Win(h) > 0) horses.push_back(h);
    std::sort(horses.begin(), horses.end(), [&](int a, int b) { return view->Race().Win(a) < view->Race().Win(b); });
    ASSERT_GE(horses.size(), 6U);
    for (std::size_t k = 0; k < 6; ++k) view->ClickHorseGrid(horses[k] + 1, k == 0 ? 0 : k < 3 ? 1 : 2);
    tickets->SetKind(wl::TicketKind::Formation);
    tickets->SetBudget(10000);
    tickets->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-tickets.png"));
  }
  view->ShowTicketsView(false);
  EXPECT_FALSE(tickets->isVisible());
}

}  // namespace
}  // namespace velmora
