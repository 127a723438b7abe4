// The odds browser on the simulated site's long-shot race (win odds above
// 1000, pairs at the pools' cap, ワイド ranges above 1000, the longest
// names, 16 runners with two scratched, its long shots first home): no
// text of any grid or panel is cut at 7, 9 or 11 pt, whatever the matrix
// shows; and the side panels follow a reload and a change of race.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "program/testsupport/SimOddsDay.h"
#include "tools/spat4sim/SimDay.h"
#include "ui/TextFit.h"
#include "ui/UiStyle.h"
#include "ui/oddsbrowser/frmView.h"
#include "ui/testsupport/QtTestApp.h"
#include "windowlogic/oddsbrowser/HorseGrid.h"
#include "windowlogic/oddsbrowser/PairSummary.h"
#include "windowlogic/oddsbrowser/PaymentsGrid.h"

namespace velmora {
namespace {

namespace wl = windowlogic;

struct NoActions : OddsBrowserActions {
  ExportResult OutputPatRace(int, int) override { return {}; }
  DownloadSummary DownloadRace(int, int) override { return {}; }
  ExportResult SaveCsv(int, int, const std::filesystem::path&) override { return {}; }
};

// Races 1 (the long-shot race) and 2 of the first meeting with one odds
// download each; `results` adds their results.
std::unique_ptr<test::SimOddsDay> MakeDay(bool results) {
  auto day = std::make_unique<test::SimOddsDay>();
  test::SimOddsDayOptions o;
  o.longShotRace = true;
  o.races = {1, 2};
  o.snapshots = 1;
  if (!day->Make(o)) ADD_FAILURE() << day->Error();
  if (results && !day->DownloadResults()) ADD_FAILURE() << day->Error();
  return day;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

void ExpectWhole(frmView& view, const std::string& what) {
  test::Settle();
  const std::string cut = Joined(ui::ClippedTexts(view));
  EXPECT_TRUE(cut.empty()) << what << ":\n" << cut;
}

// Only the bet types of `on` switched on.
void ShowTypes(frmView& view, std::initializer_list<int> on) {
  for (int k = 0; k < wl::kMatrixBetTypes; ++k) {
    const bool want = std::find(on.begin(), on.end(), k) != on.end();
    if ((view.State().BetTypeOn[static_cast<std::size_t>(k)] == 1) != want) view.ToggleBetType(k);
  }
}

int ColumnOf(const frmView& view, int horse, int betType) {
  const wl::OddsMatrix m(view.State(), view.Race());
  for (int c = 1; c < m.ColumnCount(); ++c) {
    if (m.ColumnHorse(c) == horse && m.ColumnBetType(c) == betType) return c;
  }
  return -1;
}

int RowOf(const frmView& view, int horse) {
  const wl::OddsMatrix m(view.State(), view.Race());
  for (int r = 3; r < m.RowCount(); ++r) {
    if (m.RowHorse(r) == horse) return r;
  }
  return -1;
}

TEST(OddsBrowserExtremes, NoTextIsCutAtAnyFont) {
  test::QtApp();
  auto day = MakeDay(true);
  mMain& main = day->Main();
  constexpr int kOutsider = spat4sim::SimDay::kLongShots[0] - 1;  // horse indexes
  constexpr int kLongShot = spat4sim::SimDay::kLongShots[1] - 1;
  NoActions actions;
  for (int font = 0; font < 3; ++font) {
    SCOPED_TRACE("font setting " + std::to_string(font));
    main.Settings.Font = font;
    frmView view(main, actions);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.ShowRaceOf(0, 1);
    view.show();
    // The day holds the extremes the widths must take.
    const wl::RaceData& race = view.Race();
    ASSERT_EQ(race.FieldSize, 16);
    EXPECT_GE(race.Win(kOutsider), 10000);
    EXPECT_GE(race.Odds.Umaren.Umaren[kOutsider][kLongShot], 100000);
    EXPECT_GE(race.Odds.Wide.Lower[kOutsider][kLongShot], 10000);
    EXPECT_EQ(race.Win(spat4sim::SimDay::kLongShotScratches[0] - 1), kOddsOut);
    EXPECT_GT(view.PaymentsView().model()->rowCount(), 1);

    ShowTypes(view, {0, 1, 2, 3, 4, 5, 6});
    view.ClickMatrix(RowOf(view, kLongShot), ColumnOf(view, kOutsider, MatrixColumnOf(BetType::Wide)));
    ASSERT_FALSE(view.findChild<QPlainTextEdit*>(QStringLiteral("txtKaime"))->toPlainText().isEmpty());
    ExpectWhole(view, "every bet type, the long shots' pair summarised");
    for (int alone = 0; alone < wl::kMatrixBetTypes; ++alone) {
      ShowTypes(view, {alone});
      ExpectWhole(view, "bet type " + std::to_string(alone));
    }
    ShowTypes(view, {});
    ExpectWhole(view, "no bet type: the win odds");
    ShowTypes(view, {0, 1, 2, 3, 4, 5, 6});
    view.ChooseAxisHorse(kOutsider);
    ExpectWhole(view, "the outsider as the 3連 axis");
    view.SetOddsMode(1);
    ExpectWhole(view, "馬連換算");
    view.SetShare(true);
    ExpectWhole(view, "shares");
    view.SetShare(false);
    view.FlipPanels();
    ExpectWhole(view, "panels swapped");
    view.FlipEnlarged();
    ExpectWhole(view, "matrix enlarged");
    view.hide();
  }
}

QString Summary(frmView& view) { return view.findChild<QPlainTextEdit*>(QStringLiteral("txtKaime"))->toPlainText(); }

QString Expected(const wl::RaceData& race, int h1, int h2) {
  return ui::Q(wl::PairSummaryText(race, h1, h2)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The payouts grid as rows of text.
std::string PaymentTexts(frmView& view) {
  std::string rows;
  const QAbstractItemModel* m = view.PaymentsView().model();
  for (int r = 0; r < m->rowCount(); ++r) {
    for (int c = 0; c < m->columnCount(); ++c) rows += m->index(r, c).data().toString().toStdString() + "|";
    rows += "\n";
  }
  return rows;
}

TEST(OddsBrowserExtremes, SidePanelsFollowAReloadAndARaceChange) {
  test::QtApp();
  auto day = MakeDay(false);
  NoActions actions;
  frmView view(day->Main(), actions);
  view.setAttribute(Qt::WA_DeleteOnClose, false);
  view.ShowRaceOf(0, 1);
  view.show();
  view.ToggleBetType(MatrixColumnOf(BetType::Umaren));
  view.ClickMatrix(RowOf(view, 3), ColumnOf(view, 1, MatrixColumnOf(BetType::Umaren)));  // horses 2 and 4
  const QString first = Summary(view);
  ASSERT_EQ(first, Expected(view.Race(), 2, 4));
  const std::string noPayouts = PaymentTexts(view);

  // A download of newer odds reaches the open window, whose summary follows.
  ASSERT_TRUE(day->DownloadAgain(3)) << day->Error();
  test::Settle();
  EXPECT_EQ(Summary(view), Expected(view.Race(), 2, 4));
  EXPECT_NE(Summary(view), first) << "the odds moved";

  // The results: the payouts appear, the summary stays with the pair.
  ASSERT_TRUE(day->DownloadResults()) << day->Error();
  test::Settle();
  const std::string payouts = PaymentTexts(view);
  EXPECT_NE(payouts, noPayouts);
  const std::string winRows = payouts.substr(0, payouts.find("複勝"));  // a dead heat has two
  EXPECT_NE(winRows.find("|" + std::to_string(spat4sim::SimDay::kLongShots[0]) + "|"), std::string::npos) << payouts;
  EXPECT_EQ(Summary(view), Expected(view.Race(), 2, 4));

  // Another race: no summary of the old pair, the new race's payouts.
  view.SelectRace(2);
  EXPECT_EQ(Summary(view), QString());
  const wl::PaymentsGrid race2(view.Race().Result);
  ASSERT_FALSE(race2.Rows().empty());
  EXPECT_EQ(view.PaymentsView().model()->rowCount(), race2.RowCount());
  EXPECT_EQ(view.PaymentsView().model()->index(1, 1).data().toString().toStdString(), race2.Rows()[0].combination);
  // And back: still nothing summarised until a cell is clicked.
  view.SelectRace(1);
  EXPECT_EQ(Summary(view), QString());
  EXPECT_EQ(PaymentTexts(view), payouts);
}

}  // namespace
}  // namespace velmora
