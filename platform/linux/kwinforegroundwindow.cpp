#include "kwinforegroundwindow.h"

#include "sessionbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kObjectPath = QStringLiteral("/org/kelvaro/Foreground");

QDBusMessage kwinCall(const QString &path, const QString &interface, const QString &method,
    const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(kKWin, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

} // namespace

KWinForegroundWindow::KWinForegroundWindow()
    : m_pluginName(QStringLiteral("kelvaro-foreground-%1").arg(QCoreApplication::applicationPid()))
{
}

KWinForegroundWindow::~KWinForegroundWindow() { unload(); }

QByteArray KWinForegroundWindow::scriptText(const QString &busName)
{
    // Plasma 6 names it windowActivated/activeWindow, Plasma 5 clientActivated/activeClient. The
    // pid goes as text: script numbers reach the bus as doubles.
    QString text = QStringLiteral(R"(function report(window) {
    callDBus("%1", "%2", "org.kelvaro.Foreground", "activated", String(window ? window.pid : 0));
}
if (workspace.windowActivated)
    workspace.windowActivated.connect(report);
else
    workspace.clientActivated.connect(report);
report(workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient);
)");
    return text.arg(busName, kObjectPath).toUtf8();
}

qint64 KWinForegroundWindow::ownerPid()
{
    // KWin may still be starting when this program does (both at logon): tried again later.
    if (!m_loaded && m_nextTry.hasExpired()) {
        m_loaded = load();
        if (!m_loaded) {
            unload();
            m_nextTry.setRemainingTime(30000);
        }
    }
    return m_loaded ? m_pid : 0;
}

void KWinForegroundWindow::activated(const QString &pid)
{
    // Any program of the session may call: only KWin's own reports count. KWin restarted has a
    // new unique name, asked for once.
    if (!calledFromDBus())
        return;
    const QString sender = message().service();
    if (sender != m_kwinOwner) {
        const QDBusReply<QString> owner
            = QDBusConnection::sessionBus().interface()->serviceOwner(kKWin);
        if (!owner.isValid() || owner.value() != sender)
            return;
        m_kwinOwner = sender;
    }
    bool number = false;
    const qint64 value = pid.toLongLong(&number);
    m_pid = number && value > 0 ? value : 0;
}

bool KWinForegroundWindow::load()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!sessionBusHasName(kKWin))
        return false;
    m_registered = bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
    if (!m_registered)
        return false;
    // The script file in a folder of this user's alone: KWin runs whatever it finds there.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_folder = std::make_unique<QTemporaryDir>(
        (runtime.isEmpty() ? QDir::tempPath() : runtime) + QStringLiteral("/kelvaro-kwin-XXXXXX"));
    if (!m_folder->isValid())
        return false;
    const QString path = m_folder->filePath(QStringLiteral("foreground.js"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || script.write(scriptText(bus.baseService())) < 0 || !script.flush())
        return false;
    script.close();
    // A script of an earlier run of this pid would keep the name.
    kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
        QStringLiteral("unloadScript"), { m_pluginName });
    const QDBusMessage loaded
        = kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
            QStringLiteral("loadScript"), { path, m_pluginName });
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty())
        return false;
    const int id = loaded.arguments().constFirst().toInt();
    if (id < 0)
        return false;
    // Plasma 6 keeps the script's object below /Scripting, Plasma 5 at the top.
    for (const QString &scriptPath :
        { QStringLiteral("/Scripting/Script%1").arg(id), QStringLiteral("/%1").arg(id) }) {
        if (kwinCall(scriptPath, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"))
                .type()
            == QDBusMessage::ReplyMessage)
            return true;
    }
    unload();
    return false;
}

void KWinForegroundWindow::unload()
{
    if (m_folder) {
        kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
            QStringLiteral("unloadScript"), { m_pluginName });
        m_folder.reset();
    }
    if (m_registered) {
        QDBusConnection::sessionBus().unregisterObject(kObjectPath);
        m_registered = false;
    }
}
