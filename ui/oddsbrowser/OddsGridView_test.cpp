// A grid's cells as painted: each text is drawn in its cell's font, also
// after the grid's font changed (the painted glyphs are kept per font), a
// text the font has no glyphs for is still drawn, and texts kept drawn give
// the same pixels as glyphs drawn afresh, on every kind of cell.
#include "ui/oddsbrowser/OddsGridView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/GridDelegate.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora::ui {
namespace {

namespace wl = windowlogic;

// One text a row; with colours, the second column has each row's text on
// a coloured background and in colour, and the first row is a fixed one
// (the button face).
class TextGrid final : public wl::GridSource {
 public:
  explicit TextGrid(std::vector<std::string> texts, bool colours = false)
      : texts_(std::move(texts)), colours_(colours) {}
  int RowCount() const override { return static_cast<int>(texts_.size()); }
  int ColumnCount() const override { return colours_ ? 2 : 1; }
  int FixedRows() const override { return colours_ ? 1 : 0; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int) const override { return colours_ ? 80 : 160; }
  wl::Cell At(int row, int column) const override {
    wl::Cell cell;
    cell.text = texts_[static_cast<std::size_t>(row)];
    cell.bold = row % 2 == 1;
    cell.align = static_cast<wl::Align>(row % 3);
    if (column == 1) {
      cell.back = wl::Rgb{255, 255, 160};
      cell.fore = wl::Rgb{200, 0, 0};
    }
    return cell;
  }

 private:
  std::vector<std::string> texts_;
  bool colours_;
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

TEST(OddsGridViewTest, KeptTextsGiveTheSamePixelsAsFreshGlyphs) {
  test::QtApp();
  const TextGrid grid({"単勝", "123.4", "9999.9", "ウマ", "①", "1-2", "╍╍"}, true);
  OddsGridView kept;
  const QImage first = Painted(kept, grid, 9);
  const QImage again = Painted(kept, grid, 9);  // from the kept pixels
  OddsGridView fresh;
  fresh.Delegate().KeepDrawnTexts(false);
  const QImage glyphs = Painted(fresh, grid, 9);
  EXPECT_EQ(first, glyphs);
  EXPECT_EQ(again, glyphs);
  EXPECT_EQ(Painted(kept, grid, 11), Painted(fresh, grid, 11));
}

}  // namespace
}  // namespace velmora::ui
