#pragma once
// The program's icon in the notification area while the main window is
// minimised. The icon appears with AddIcon and goes with DeleteIcon; a click
// on it is the Click signal. Where the desktop has no notification area
// (a bare X server, the offscreen platform) AddIcon gives false and the
// window stays an ordinary minimised window. Qt puts the icon back by
// itself when the desktop's notification area is restarted. A right click
// opens the context menu the window gave (SetContextMenu).

#include <QIcon>
#include <QObject>
#include <QString>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace velmora {

class clsTray : public QObject {
  Q_OBJECT

 public:
  explicit clsTray(QObject* parent = nullptr);
  ~clsTray() override;

  QIcon Icon() const { return icon_; }
  // Takes effect at once when the icon is shown.
  void SetIcon(const QIcon& icon);
  QString ToolTipText() const { return tip_; }
  // Up to 63 characters are kept.
  void SetToolTipText(const QString& tip);
  bool Visible() const { return visible_; }
  // True adds the icon, false removes it.
  void SetVisible(bool visible);

  // The menu of a right click on the icon (owned by the caller).
  void SetContextMenu(QMenu* menu);
  QMenu* ContextMenu() const { return menu_; }

  // Shows the icon. False when no icon is set or there is no notification area.
  bool AddIcon();
  void DeleteIcon();

  // Whether the desktop has a notification area; tests may decide instead.
  bool TrayAvailable() const;
  void OverrideAvailability(std::optional<bool> available) { availability_ = available; }

  // The icon's activation as the platform reports it (also for tests).
  void Activate(int reason);

 signals:
  void Click();
  void DblClick();
  // 2 right, 4 middle button.
  void MouseUp(int button);

 private:
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* menu_ = nullptr;
  QIcon icon_;
  QString tip_;
  bool visible_ = false;
  std::optional<bool> availability_;
};

}  // namespace velmora
