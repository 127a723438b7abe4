/*
 * Builds the version box at fixed twip positions and wires its guide link. The constructor looks
 * up README.md once through GuideUrl and shows either the path, elided and blue with a pointing
 * cursor and an event filter, or a grey notice. A left-button release on that label reaches
 * eventFilter, which calls the replaceable opener and reports a failure through the optional user
 * interface. showEvent places the box over its owner.
 */
#include "ui/about/frmAbout.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "program/SettingsFile.h"
#include "ui/UiStyle.h"
#include "ui/WindowPlacement.h"

namespace velmora {
namespace {
using ui::Twips;
}

// guide_ is initialised first (it is declared first), so the label's text is chosen from it in the
// body.
frmAbout::frmAbout(QWidget* owner, UserInterface* ui)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      guide_(GuideUrl(QCoreApplication::applicationDirPath())),
      lblURL_(new QLabel(this)),
      lblVersion_(new QLabel(VersionText(VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH), this)),
      ui_(ui),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(ui::Q(kAppTitle) + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
  setFixedSize(Twips(5205), Twips(1875));

  auto* icon = new QLabel(this);
  icon->setGeometry(Twips(180), Twips(150), 32, 32);
  icon->setPixmap(ui::VelmoraIcon().pixmap(32, 32));

  auto* title = new QLabel(QStringLiteral("SPAT4専用オッズブラウザ 「ベルモラ for SPAT4」"), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  title->setGeometry(Twips(840), Twips(120), Twips(4245), Twips(300));

  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblVersion_->setGeometry(Twips(840), Twips(450), Twips(4245), Twips(300));

  lblURL_->setObjectName(QStringLiteral("lblURL"));
  lblURL_->setGeometry(Twips(840), Twips(780), Twips(4245), Twips(330));
  lblURL_->setFont(ui::MakeFont(ui::FontFace::Times, 12));
  // Plain text, so a path is never read as markup.
  lblURL_->setTextFormat(Qt::PlainText);
  QPalette blue = lblURL_->palette();
  if (guide_.isEmpty()) {
    lblURL_->setText(QStringLiteral("説明書 (README.md) が見つかりません"));
    lblURL_->setToolTip(QStringLiteral("プログラムのフォルダにも /usr/share/doc/velmora にも README.md がありません"));
    blue.setColor(QPalette::WindowText, QColor(Qt::gray));
  } else {
    const QString path = QDir::toNativeSeparators(guide_.toLocalFile());
    // Eliding uses the label's width and font, so it comes after setGeometry and setFont; the
    // middle is dropped, keeping the start and the file name.
    lblURL_->setText(lblURL_->fontMetrics().elidedText(path, Qt::ElideMiddle, lblURL_->width()));
    lblURL_->setToolTip(QStringLiteral("説明書を開く: ") + guide_.toString());
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblURL_->setCursor(Qt::PointingHandCursor);
    // Only a found guide gets the filter, so the grey notice never opens anything.
    lblURL_->installEventFilter(this);
  }
  lblURL_->setPalette(blue);

  // The two-line separator: grey over white.
  auto* grey = new QFrame(this);
  // Two one-pixel frames, one under the other, make the separator.
  grey->setGeometry(Twips(120), Twips(1200), Twips(4965), 1);
  grey->setStyleSheet(QStringLiteral("background-color: #808080;"));
  auto* white = new QFrame(this);
  white->setGeometry(Twips(120), Twips(1200) + 1, Twips(4965), 1);
  white->setStyleSheet(QStringLiteral("background-color: #ffffff;"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(Twips(3840), Twips(1320), Twips(1245), Twips(390));
  // As default button it answers Enter; QDialog closes on Escape.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString frmAbout::VersionText(int major, int minor, int revision) {
  // Major is not padded; minor and revision take two digits: 0, 12, 7 gives "Version 0.12.07".
  return QStringLiteral("Version %1.%2.%3")
      .arg(major)
      .arg(minor, 2, 10, QLatin1Char('0'))
      .arg(revision, 2, 10, QLatin1Char('0'));
}

QString frmAbout::GuideFile(const QString& programDir) {
  const QDir dir(programDir);
  // Order of search: beside the program, the installed docs, then each parent folder; the first
  // readable file wins.
  QStringList candidates{dir.filePath(QStringLiteral("README.md")),
                         dir.filePath(QStringLiteral("../share/doc/velmora/README.md"))};
  QDir up(programDir);
  // cdUp fails at the filesystem root, which ends the loop early; the first pass gives the program
  // folder's parent.
  for (int level = 0; level < 4 && up.cdUp(); ++level) candidates << up.filePath(QStringLiteral("README.md"));
  for (const QString& candidate : candidates) {
    const QFileInfo file(candidate);
    // The canonical path resolves "../" and links, so one file always gives the same path.
    if (file.isFile() && file.isReadable()) return file.canonicalFilePath();
  }
  return {};
}

QUrl frmAbout::GuideUrl(const QString& programDir) {
  const QString file = GuideFile(programDir);
  return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on the link is handled; anything else goes to QDialog.
  if (watched == lblURL_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (!openUrl_(guide_) && ui_) {
      ui_->ShowMessage(ui::S(guide_.toLocalFile()) + " を開けませんでした。\n説明書を表示するアプリケーションを起動できません。",
                       ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
    }
    // The release is consumed even when opening failed.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Placed after the base class has handled the show.
  ui::PlaceOverOwner(*this);
}

}  // namespace velmora
