/*
 * Builds the tray menu in the constructor but the tray icon only in attach, and keeps both in step
 * with the state it is told. Picture, tool tip and visibility go into members first and then to
 * the icon if there is one, so their setters may be called before or after attach, which starts
 * from the stored values. The menu entries exist from the start and are changed directly. The
 * user's choices leave as signals, and the state they lead to comes back through the show methods.
 */
#include "trayicon.h"

#include "enginecontroller.h"
#include "iconprovider.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// The texts stay in the main window's context, where the German catalogue has them.

TrayIcon::TrayIcon(IconProvider &icons, QWidget *window)
    : QObject(window)
    , m_icons(icons)
{
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    const auto entry = [this](const char *name, const QString &text) {
        auto *action = new QAction(text, m_menu);
        action->setObjectName(QLatin1String(name));
        m_menu->addAction(action);
        return action;
    };
    // The level entries get their texts from showSchemes.
    m_red = entry("redAction", QStringLiteral("XXX"));
    m_orange = entry("orangeAction", QStringLiteral("XXX"));
    m_blue = entry("blueAction", QStringLiteral("XXX"));
    m_menu->addSeparator();
    m_show = entry("showAction", QCoreApplication::translate("MainWindow", "Show"));
    m_minimize = entry("minimizeAction", QCoreApplication::translate("MainWindow", "Minimize"));
    m_menu->addSeparator();
    m_about = entry("aboutAction", QCoreApplication::translate("MainWindow", "About..."));
    m_exit = entry("exitAction", QCoreApplication::translate("MainWindow", "Exit"));
    const std::pair<QAction *, PlanLevel> levels[]
        = { { m_red, Level::Red }, { m_orange, Level::Orange }, { m_blue, Level::Blue } };
    for (const auto &[action, level] : levels) {
        // Qt flips a checkable action's mark on the click itself, before triggered goes out. The
        // mark then shows the click, not the forced level, until showForcedLevel sets it.
        action->setCheckable(true);
        action->setChecked(false);
        // The capture copies level by name because a C++17 lambda cannot capture a structured
        // binding directly; the copy also outlives the local array.
        connect(action, &QAction::triggered, this,
            [this, level = level] { Q_EMIT levelRequested(level); });
    }
    connect(m_show, &QAction::triggered, this, &TrayIcon::showRequested);
    connect(m_minimize, &QAction::triggered, this, &TrayIcon::minimizeRequested);
    connect(m_about, &QAction::triggered, this, &TrayIcon::aboutRequested);
    connect(m_exit, &QAction::triggered, this, &TrayIcon::exitRequested);
}

TrayIcon::~TrayIcon()
{
    // The icon is a child, deleted only later by the QObject destructor; hiding it here takes it
    // out of the notification area first.
    if (m_icon)
        m_icon->hide();
}

void TrayIcon::attach()
{
    if (m_icon)
        return;
    m_icon = new QSystemTrayIcon(m_icons.icon(m_picture), this);
    m_icon->setObjectName(QStringLiteral("trayIcon"));
    m_icon->setContextMenu(m_menu);
    m_icon->setToolTip(m_toolTip);
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
    // Comes last, so the icon appears with its picture, menu and tool tip in place. m_visible
    // starts false: attach alone shows nothing until setVisible(true) has been called, before or
    // after.
    m_icon->setVisible(m_visible);
}

void TrayIcon::setVisible(bool visible)
{
    m_visible = visible;
    if (m_icon)
        m_icon->setVisible(visible);
}

// False before attach, even when setVisible(true) is already stored.
bool TrayIcon::isVisible() const { return m_icon && m_icon->isVisible(); }

void TrayIcon::showLevel(PlanLevel level)
{
    IconId picture;
    switch (level) {
    case Level::Green:
        picture = IconId::StatusGreen;
        break;
    case Level::Blue:
        picture = IconId::StatusBlue;
        break;
    case Level::Orange:
        picture = IconId::StatusOrange;
        break;
    case Level::Red:
        picture = IconId::StatusRed;
        break;
    case Level::NoLevel:
        picture = IconId::StatusOff;
        break;
    // Leaves before picture, which has no value on this path, could be read, and before m_picture
    // changes.
    default:
        return;
    }
    m_picture = picture;
    if (m_icon)
        m_icon->setIcon(m_icons.icon(picture));
}

void TrayIcon::showHoldsPaused(bool paused)
{
    // The empty text clears the tool tip when the pause ends.
    m_toolTip = paused ? QCoreApplication::translate("MainWindow",
                    "Kelvaro: a power profile was chosen by hand.\n"
                    "Automatic switching resumes when the level changes.")
                       : QString();
    if (m_icon)
        m_icon->setToolTip(m_toolTip);
}

void TrayIcon::showForcedLevel(PlanLevel manual)
{
    // All three marks are set anew, so at most one stays: Orange gives false, true, false, and
    // Green or NoLevel clears them all. setChecked emits toggled, not triggered, so this sends no
    // levelRequested.
    m_red->setChecked(manual == Level::Red);
    m_orange->setChecked(manual == Level::Orange);
    m_blue->setChecked(manual == Level::Blue);
}

void TrayIcon::showSchemes(const ProfileTable &profiles)
{
    const std::pair<PlanLevel, QAction *> entries[]
        = { { Level::Blue, m_blue }, { Level::Orange, m_orange }, { Level::Red, m_red } };
    for (const auto &[level, action] : entries) {
        const SchemeInfo &scheme = profiles[level];
        // The GUID alone decides whether the entry can be chosen: one with a GUID but no name
        // stays enabled under the level's name. The replacement below works on a copy, so the
        // table keeps "R&D" while the action gets "R&&D".
        action->setEnabled(!scheme.guid.isNull());
        // A lone '&' would mark a mnemonic and vanish; a scheme the system cannot name now
        // keeps the level's name.
        action->setText(scheme.guid.isNull() || scheme.name.isEmpty()
                ? levelName(level)
                : QString(scheme.name).replace(QLatin1Char('&'), QLatin1String("&&")));
    }
}

void TrayIcon::showWindowState(bool onScreen)
{
    // After a call exactly one of the two is enabled; before the first call both are, as QAction
    // starts enabled.
    m_show->setEnabled(!onScreen);
    m_minimize->setEnabled(onScreen);
}

void TrayIcon::applyMenuIcons()
{
    // The setting and the theme are read only at this moment, so a later change to either shows
    // after another call. A null icon removes a picture set earlier.
    const bool on = m_icons.iconsInButtons();
    m_about->setIcon(on ? m_icons.icon(IconId::Info) : QIcon());
    m_exit->setIcon(on ? m_icons.icon(IconId::Exit) : QIcon());
}

void TrayIcon::showMessage(
    const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon, int milliseconds)
{
    // Without an icon there is nowhere to show it; Qt drops a hidden icon's balloons as well.
    if (m_icon)
        m_icon->showMessage(title, text, icon, milliseconds);
}
