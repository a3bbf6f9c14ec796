// The built setup started as pkexec starts it (root, a display, no session bus, no runtime
// folder) on a private Xvfb: it launches no session bus and makes nothing in the temporary
// folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// The processes whose environment holds entry: what setup started, and what they started.
QList<qint64> processesWith(const QByteArray &entry)
{
    QList<qint64> found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry))
            found << id;
    }
    return found;
}

} // namespace

class TestSetupStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noSessionBusNoTemporaryFolders()
    {
        if (::geteuid() != 0)
            QSKIP("setup runs as root, as pkexec starts it; this runner is not root");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(),
            "Xvfb not found (package xvfb)");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty(),
            "xwininfo not found (package x11-utils)");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString tmp = base.path() + QLatin1String("/tmp");
        const QString root = base.path() + QLatin1String("/root");
        QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(root));

        QProcess server;
        server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        QVERIFY(server.waitForStarted());
        // -displayfd: the number comes once the server accepts clients.
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 30000);
        const QString display = u':' + QString::fromLatin1(server.readLine().trimmed());

        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), base.path());
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("KELVARO_ROOT"), root);
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.setProcessChannelMode(QProcess::ForwardedChannels);
        setup.start(QStringLiteral(KELVARO_DIST_DIR "/setup"), QStringList());
        QVERIFY(setup.waitForStarted());

        // Up once its window is on the display.
        const auto windowShown = [&] {
            QProcess list;
            list.start(QStringLiteral("xwininfo"),
                { QStringLiteral("-root"), QStringLiteral("-tree"), QStringLiteral("-display"),
                    display });
            return list.waitForFinished()
                && list.readAllStandardOutput().contains("\"Ostrafen Engineering Setup\"");
        };
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(), 30000);
        setup.terminate();
        QVERIFY(setup.waitForFinished());

        // Nothing setup started outlives it, and the temporary folder stays empty.
        const QList<qint64> left = processesWith("TMPDIR=" + QFile::encodeName(tmp));
        for (qint64 pid : left)
            ::kill(pid_t(pid), SIGTERM);
        server.terminate();
        server.waitForFinished();
        QCOMPARE(left, QList<qint64>());
        QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSetupStartup)
#include "tst_setupstartup.moc"
