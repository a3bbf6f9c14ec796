// Help with the real desktop opener: the main window on a real X display (offscreen Qt opens no
// documents), the freedesktop desktop shell, xdg-open, and a stub PDF viewer that a private XDG
// configuration names, which notes the file it was given.

#include "mainwindowbench.h"
#include "messagelog.h"
#include "xdgdesktopshell.h"

#include <QGuiApplication>
#include <QStandardPaths>

namespace {

bool writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestHelpManual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void viewerGetsTheManual();
    void failures_data();
    void failures();

private:
    // Builds the window on the real desktop shell.
    void open(MainWindowBench &bench, const QString &programFolder);

    QTemporaryDir m_xdg; // no blank: xdg-open splits its folder lists and Exec at blanks
    QString m_marker;
    QString m_entry;
};

void TestHelpManual::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty(),
        "xdg-open not found (package xdg-utils)");
    QVERIFY2(QFileInfo::exists(QStringLiteral("/usr/bin/file")), "file not found (package file)");
    QVERIFY(m_xdg.isValid());
    // The system's MIME database, without the system's applications.
    const QString mime = QFileInfo(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                       QStringLiteral("mime/mime.cache")))
                             .path();
    QVERIFY2(mime != QLatin1String("."), "no MIME database (package shared-mime-info)");
    QVERIFY(QDir().mkpath(m_xdg.filePath(QStringLiteral("system"))));
    QVERIFY(QFile::link(mime, m_xdg.filePath(QStringLiteral("system/mime"))));

    // The desktop as xdg-open sees it: no desktop environment of its own, nothing of the user's.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    for (const char *name :
        { "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER" })
        qunsetenv(name);
    qputenv("XDG_DATA_HOME", m_xdg.filePath("data").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", m_xdg.filePath("system").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_xdg.filePath("config").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_xdg.filePath("none").toLocal8Bit());

    m_marker = m_xdg.filePath("opened");
    const QString viewer = m_xdg.filePath("bin/viewer");
    QVERIFY(writeFile(viewer,
        "#!/bin/sh\nprintf '%s' \"$1\" > '" + m_marker.toUtf8() + ".tmp' && mv '"
            + m_marker.toUtf8() + ".tmp' '" + m_marker.toUtf8() + "'\n",
        true));
    m_entry = m_xdg.filePath("data/applications/kelvotest-viewer.desktop");
    QVERIFY(writeFile(m_xdg.filePath("config/mimeapps.list"),
        "[Default Applications]\napplication/pdf=kelvotest-viewer.desktop\n"));
}

void TestHelpManual::init()
{
    QFile::remove(m_marker);
    QVERIFY(writeFile(m_entry,
        "[Desktop Entry]\nType=Application\nName=Test viewer\nExec="
            + m_xdg.filePath("bin/viewer").toUtf8() + " %f\nMimeType=application/pdf;\n"));
}

void TestHelpManual::open(MainWindowBench &bench, const QString &programFolder)
{
    bench.platform.shell = std::make_unique<XdgDesktopShell>();
    bench.shell = nullptr;
    bench.program->path = programFolder + QStringLiteral("/kelvo");
    bench.writeIni({});
    bench.open();
}

void TestHelpManual::viewerGetsTheManual()
{
    QTemporaryDir program(QDir::tempPath() + QStringLiteral("/kelvo help #1-XXXXXX"));
    QVERIFY(program.isValid());
    const QString manual = program.filePath(QStringLiteral("kelvo_en.pdf"));
    QVERIFY(writeFile(manual, "%PDF-1.4\n%%EOF\n"));

    MainWindowBench bench;
    open(bench, program.path());
    MessageLog messages;
    bench.button("helpButton")->click();
    QCOMPARE(messages.shown, 0);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(m_marker), manual, 15000);
}

void TestHelpManual::failures_data()
{
    QTest::addColumn<bool>("manualThere");
    QTest::addColumn<bool>("viewerThere");
    QTest::newRow("manual missing") << false << true;
    QTest::newRow("no PDF viewer") << true << false;
}

// Asked about either, xdg-open starts and Qt reports success; the user must read why nothing
// opens instead.
void TestHelpManual::failures()
{
    QFETCH(bool, manualThere);
    QFETCH(bool, viewerThere);

    QTemporaryDir program(QDir::tempPath() + QStringLiteral("/kelvo help #2-XXXXXX"));
    QVERIFY(program.isValid());
    const QString manual = program.filePath(QStringLiteral("kelvo_en.pdf"));
    if (manualThere)
        QVERIFY(writeFile(manual, "%PDF-1.4\n%%EOF\n"));
    if (!viewerThere)
        QVERIFY(QFile::remove(m_entry));

    MainWindowBench bench;
    open(bench, program.path());
    MessageLog messages;
    bench.button("helpButton")->click();
    QCOMPARE(messages.shown, 1);
    QCOMPARE(messages.icon, QMessageBox::Critical);
    QCOMPARE(messages.text,
        QStringLiteral("System Error\n\nThe user's manual\n“%1”\nfailed to open.").arg(manual));
    QVERIFY(!QFileInfo::exists(m_marker));
}

QTEST_MAIN(TestHelpManual)
#include "tst_helpmanual.moc"
