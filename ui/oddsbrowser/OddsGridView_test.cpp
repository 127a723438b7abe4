// A grid's cells as painted: each text is drawn in its cell's font, also
// after the grid's font changed (the painted glyphs are kept per font), a
// text the font has no glyphs for is still drawn, and texts kept drawn give
// the same pixels as glyphs drawn afresh, on every kind of cell; the lines
// and the frame the view fills itself are the pixels the style strokes.
#include "ui/oddsbrowser/OddsGridView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <array>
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

// Merged cells across and down, in the first row too, on fixed rows and
// columns and coloured cells.
class MergedGrid final : public wl::GridSource {
 public:
  int RowCount() const override { return 7; }
  int ColumnCount() const override { return 6; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 1; }
  int ColumnWidth(int column) const override { return 30 + 7 * column; }
  wl::Cell At(int row, int column) const override {
    wl::Cell cell;
    cell.text = std::to_string(row * 10 + column);
    if ((row == 0 && (column == 0 || column == 3)) || (row == 4 && column == 2)) cell.columnSpan = 2;
    if (row == 2 && column == 1) cell.rowSpan = 3;
    if ((row + column) % 3 == 0) cell.back = wl::Rgb{200, 230, 255};
    return cell;
  }
};

// The lines between the cells and the frame round them, filled by the view,
// are the pixels the style strokes: on every kind of grid, scrolled or not.
TEST(OddsGridViewTest, OwnLinesAndFrameGiveTheStylesPixels) {
  test::QtApp();
  const MergedGrid merged;
  const TextGrid coloured({"単勝", "123.4", "9999.9", "①"}, true);
  struct Case {
    const char* name;
    const wl::GridSource* grid;
    int spanRows;
    QSize size;  // empty: as large as the grid
    QPoint scrolled;
  };
  const Case cases[] = {
      {"merged cells", &merged, -1, {}, {}},
      {"merged cells, scroll bars", &merged, -1, {150, 90}, {}},
      {"merged cells, scrolled", &merged, -1, {150, 90}, {23, 17}},
      {"one column of texts", &coloured, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<QImage, 2> images;
    for (bool style : {false, true}) {
      OddsGridView view;
      view.LeaveLinesToStyle(style);
      view.setFocusPolicy(Qt::NoFocus);  // the focus frame would hide the top and left lines
      view.ShowGrid(c.grid, MakeFont(FontFace::Gothic, 9), [](int row) { return 18 + row % 2; }, c.spanRows);
      view.resize(c.size.isEmpty() ? QSize(view.ContentWidth(), view.ContentHeight()) : c.size);
      view.show();
      test::Settle();
      view.horizontalScrollBar()->setValue(c.scrolled.x());
      view.verticalScrollBar()->setValue(c.scrolled.y());
      images[style ? 1 : 0] = view.grab().toImage();
    }
    EXPECT_EQ(images[0], images[1]);
  }
}

}  // namespace
}  // namespace velmora::ui
