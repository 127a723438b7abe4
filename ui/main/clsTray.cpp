/*
 * Keeps the icon, tool tip and menu in members, so the setters work before any QSystemTrayIcon
 * exists and AddIcon applies all three when it shows one. The QSystemTrayIcon is made on the first
 * successful AddIcon and reused afterwards, and its activations become the Click, DblClick and
 * MouseUp signals.
 */
#include "ui/main/clsTray.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace velmora {
namespace {
// SetToolTipText cuts longer text with QString::left.
constexpr int kMaxTipLength = 63;
}

clsTray::clsTray(QObject* parent) : QObject(parent) {}

// Hidden only when shown; the QSystemTrayIcon is a Qt child of this object and is deleted with it.
clsTray::~clsTray() {
  if (visible_) DeleteIcon();
}

void clsTray::SetIcon(const QIcon& icon) {
  icon_ = icon;
  if (tray_) tray_->setIcon(icon);
}

void clsTray::SetToolTipText(const QString& tip) {
  tip_ = tip.left(kMaxTipLength);
  if (tray_) tray_->setToolTip(tip_);
}

void clsTray::SetContextMenu(QMenu* menu) {
  menu_ = menu;
  if (tray_) tray_->setContextMenu(menu);
}

void clsTray::SetVisible(bool visible) {
  if (visible) {
    AddIcon();
  } else {
    DeleteIcon();
  }
}

// The override wins when set; otherwise Qt is asked on every call.
bool clsTray::TrayAvailable() const { return availability_.value_or(QSystemTrayIcon::isSystemTrayAvailable()); }

// With no icon or no notification area nothing is created and visible_ keeps its value.
bool clsTray::AddIcon() {
  if (icon_.isNull() || !TrayAvailable()) return false;
  // Created and connected only once, so showing the icon again after DeleteIcon does not add a
  // second connection.
  if (!tray_) {
    tray_ = new QSystemTrayIcon(this);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { Activate(reason); });
  }
  tray_->setIcon(icon_);
  tray_->setToolTip(tip_);
  tray_->setContextMenu(menu_);
  tray_->show();
  visible_ = true;
  return true;
}

// Hides the icon but keeps the object for the next AddIcon. If no icon was ever made, only
// visible_ is cleared.
void clsTray::DeleteIcon() {
  if (tray_) tray_->hide();
  visible_ = false;
}

// Takes the reason as an int so callers can pass it directly. A single click is Click, and reasons
// not listed are ignored.
void clsTray::Activate(int reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      emit Click();
      break;
    case QSystemTrayIcon::DoubleClick:
      emit DblClick();
      break;
    case QSystemTrayIcon::Context:
      emit MouseUp(2);
      break;
    case QSystemTrayIcon::MiddleClick:
      emit MouseUp(4);
      break;
    default:
      break;
  }
}

}  // namespace velmora
