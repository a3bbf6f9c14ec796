#pragma once

#include "icontheme.h"
#include "planlevel.h"

#include <QObject>
#include <QSystemTrayIcon>

class IconProvider;
class QAction;
class QMenu;
class QWidget;

// The notification-area icon and its menu. It shows the engine's state (the level's picture,
// a tool tip while holds are paused, balloons) and turns the user's choices into requests; it
// decides nothing itself. Tests and desktop scripts find its parts by their object names.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // The menu belongs to window, so it follows the window's font and dies with it. The icon
    // itself is made by attach: on some desktops only once the notification area exists.
    TrayIcon(IconProvider &icons, QWidget *window);
    ~TrayIcon() override;

    // Makes the icon with the state shown so far; once.
    void attach();
    bool attached() const { return m_icon != nullptr; }

    void setVisible(bool visible);
    bool isVisible() const;
    // The level's picture; values other than 0 to 3 and NoLevel leave the picture as it is.
    void showLevel(PlanLevel level);
    void showHoldsPaused(bool paused);
    // The check mark on the forced level's entry; 0: none.
    void showForcedLevel(PlanLevel manual);
    // The level entries name their schemes; an entry without a scheme is disabled.
    void showSchemes(const ProfileTable &profiles);
    // Show is offered while the window is away, Minimize while it is on screen.
    void showWindowState(bool onScreen);
    // The pictures of About and Exit follow the button pictures' setting.
    void applyMenuIcons();
    void showMessage(const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon,
        int milliseconds);

Q_SIGNALS:
    void levelRequested(PlanLevel level);
    void showRequested();
    void minimizeRequested();
    void aboutRequested();
    void exitRequested();
    // Any click on the icon; the window takes single clicks only.
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();

private:
    IconProvider &m_icons;
    QSystemTrayIcon *m_icon = nullptr;
    IconId m_picture = IconId::StatusOff;
    QString m_toolTip;
    bool m_visible = false;
    QMenu *m_menu = nullptr;
    QAction *m_red = nullptr;
    QAction *m_orange = nullptr;
    QAction *m_blue = nullptr;
    QAction *m_show = nullptr;
    QAction *m_minimize = nullptr;
    QAction *m_about = nullptr;
    QAction *m_exit = nullptr;
};
