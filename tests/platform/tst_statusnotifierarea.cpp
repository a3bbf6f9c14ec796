// The notification area on a private session bus: a StatusNotifier watcher that comes after the
// program (a stand-in in Python) is noticed, and a tray icon made then registers with it.

#include "statusnotifierarea.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

class TestStatusNotifierArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void x11IsReadyAtOnce();
    void hostThatComesLate();

private:
    // Starts the stand-in watcher; false when it did not come up.
    bool startWatcher();

    QProcess m_bus;
    QProcess m_watcher;
};

void TestStatusNotifierArea::initTestCase()
{
    m_bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon is missing (package dbus)");
    QVERIFY(m_bus.waitForReadyRead(10000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before the first use of the session bus, which reads it once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestStatusNotifierArea::cleanupTestCase()
{
    for (QProcess *process : { &m_watcher, &m_bus }) {
        process->terminate();
        process->waitForFinished(5000);
    }
}

bool TestStatusNotifierArea::startWatcher()
{
    m_watcher.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral(KELVARO_SNWATCHER) });
    return m_watcher.waitForReadyRead(10000) && m_watcher.readLine().trimmed() == "ready";
}

// An X server's XEmbed tray is found by Qt's icon itself, whenever it comes.
void TestStatusNotifierArea::x11IsReadyAtOnce() { QVERIFY(StatusNotifierArea(true).ready()); }

// A panel that starts 3 s after the program: noticed within 2 s, and the icon made then goes to
// it over the bus (Qt decides once per process whether a host exists, so nothing may ask Qt
// before).
void TestStatusNotifierArea::hostThatComesLate()
{
    StatusNotifierArea area(false);
    QVERIFY(!area.ready());
    int appeared = 0;
    QSystemTrayIcon *icon = nullptr;
    area.whenReady([&] {
        ++appeared;
        QPixmap picture(32, 32);
        picture.fill(Qt::red);
        icon = new QSystemTrayIcon(QIcon(picture), this);
        icon->setVisible(true);
    });
    QTest::qWait(3000);
    QCOMPARE(appeared, 0);
    QVERIFY(startWatcher());
    QElapsedTimer noticed;
    noticed.start();
    QTRY_COMPARE_WITH_TIMEOUT(appeared, 1, 2000);
    QVERIFY(area.ready());
    // The icon registers its item with the watcher.
    QByteArray output;
    while (!output.contains("item ") && noticed.elapsed() < 2000) {
        m_watcher.waitForReadyRead(100);
        output += m_watcher.readAll();
    }
    QVERIFY2(output.contains("item "), output.constData());
    delete icon;
}

int main(int argc, char *argv[])
{
    // The generic desktop theme, whose tray icons speak StatusNotifier over the bus.
    qputenv("QT_QPA_PLATFORMTHEME", "generic");
    QApplication app(argc, argv);
    TestStatusNotifierArea test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_statusnotifierarea.moc"
