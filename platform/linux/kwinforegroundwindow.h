#pragma once

#include "foregroundwindow.h"

#include <QDBusContext>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// KDE Plasma's answer on Wayland, where X11 sees no native window: a small KWin script, loaded
// through KWin's scripting interface on the session bus, reports each window activation with
// the window's pid to an object of this process. Loaded at the first question (again 30 s
// later while KWin cannot take it), unloaded with this object. Reports count only when they come
// from the process that owns org.kde.KWin.
class KWinForegroundWindow : public QObject, public ForegroundWindow, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kelvaro.Foreground")

public:
    KWinForegroundWindow();
    ~KWinForegroundWindow() override;
    qint64 ownerPid() override;

    // The script's text for a reporter reachable at the bus name given.
    static QByteArray scriptText(const QString &busName);

public Q_SLOTS:
    // Called by the script over the bus.
    Q_SCRIPTABLE void activated(const QString &pid);

private:
    bool load();
    void unload();

    QString m_pluginName;
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_loaded = false;
    bool m_registered = false;
    // Expired at first: the first question loads the script.
    QDeadlineTimer m_nextTry;
    qint64 m_pid = 0;
    QString m_kwinOwner;
};
