// A grid's cells as painted: each text is drawn in its cell's font, also
// after the grid's font changed (the painted glyphs are kept per font), and
// a text the font has no glyphs for is still drawn.
#include "ui/oddsbrowser/OddsGridView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "ui/UiStyle.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora::ui {
namespace {

namespace wl = windowlogic;

class TextGrid final : public wl::GridSource {
 public:
  explicit TextGrid(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  int RowCount() const override { return static_cast<int>(texts_.size()); }
  int ColumnCount() const override { return 1; }
  int FixedRows() const override { return 0; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int) const override { return 160; }
  wl::Cell At(int row, int) const override {
    wl::Cell cell;
    cell.text = texts_[static_cast<std::size_t>(row)];
    cell.bold = row % 2 == 1;
    return cell;
  }

 private:
  std::vector<std::string> texts_;
};

// The grid shown at a font size, painted.
QImage Painted(OddsGridView& view, const wl::GridSource& grid, int points) {
  const QFont font = MakeFont(FontFace::Gothic, points);
  view.ShowGrid(&grid, font, [points](int) { return 2 * points + 4; }, 0);
  view.setFixedSize(170, view.ContentHeight());
  return view.grab().toImage();
}

// Columns of the image with anything darker than the background.
int InkedColumns(const QImage& image) {
  int inked = 0;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128) {
        ++inked;
        break;
      }
    }
  }
  return inked;
}

TEST(OddsGridViewTest, TextsFollowAFontChange) {
  test::QtApp();
  // Digits, kana and kanji, a circled number, and a box-drawing piece the
  // grid's font may lack (then shaped with a fallback font).
  const TextGrid grid({"123.4", "ウマ", "単勝", "①", "╍╍", ""});
  OddsGridView reused;
  const QImage small = Painted(reused, grid, 9);
  const QImage large = Painted(reused, grid, 11);
  OddsGridView fresh;
  EXPECT_EQ(large, Painted(fresh, grid, 11)) << "the 11-point grid drawn with glyphs kept from 9 points";
  EXPECT_EQ(small, Painted(reused, grid, 9));
  EXPECT_GT(InkedColumns(large), InkedColumns(small));
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const QImage cell = large.copy(0, row * 26 + 1, 170, 24);
    EXPECT_GT(InkedColumns(cell), 3) << "nothing drawn";
  }
}

}  // namespace
}  // namespace velmora::ui
