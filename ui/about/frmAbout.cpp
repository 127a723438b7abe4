#include "ui/about/frmAbout.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "program/SettingsFile.h"
#include "ui/UiStyle.h"

namespace velmora {
namespace {
using ui::Twips;
}

frmAbout::frmAbout(QWidget* owner, UserInterface* ui)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      lblURL_(new QLabel(ProductUrl(), this)),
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
  QPalette blue = lblURL_->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  lblURL_->setPalette(blue);
  lblURL_->setCursor(Qt::PointingHandCursor);
  lblURL_->installEventFilter(this);

  // The two-line separator: grey over white.
  auto* grey = new QFrame(this);
  grey->setGeometry(Twips(120), Twips(1200), Twips(4965), 1);
  grey->setStyleSheet(QStringLiteral("background-color: #808080;"));
  auto* white = new QFrame(this);
  white->setGeometry(Twips(120), Twips(1200) + 1, Twips(4965), 1);
  white->setStyleSheet(QStringLiteral("background-color: #ffffff;"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(Twips(3840), Twips(1320), Twips(1245), Twips(390));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString frmAbout::VersionText(int major, int minor, int revision) {
  return QStringLiteral("Version %1.%2.%3")
      .arg(major)
      .arg(minor, 2, 10, QLatin1Char('0'))
      .arg(revision, 2, 10, QLatin1Char('0'));
}

QString frmAbout::ProductUrl() { return QStringLiteral("https://velmora.example/"); }

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblURL_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (!openUrl_(QUrl(lblURL_->text())) && ui_) {
      ui_->ShowMessage(ui::S(lblURL_->text()) + " を開けませんでした。\nウェブブラウザを起動できません。",
                       ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWidget* owner = parentWidget(); owner && owner->isVisible()) {
    move(owner->frameGeometry().center() - rect().center());
  }
}

}  // namespace velmora
