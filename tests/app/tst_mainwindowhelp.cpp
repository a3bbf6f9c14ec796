// Help and Power Options of the main window: which manual is asked for, which program starts,
// and what the user reads when that fails.

#include "mainwindowbench.h"
#include "messagelog.h"

#include <QTranslator>

namespace {

// A file that cannot be opened reads as an empty string, so powerOptions() can poll for the marker
// before the started program has created it.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestMainWindowHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manualInTheSystemLanguage_data();
    void manualInTheSystemLanguage();
    void manualBesideTheProgram_data();
    void manualBesideTheProgram();
    void f1OpensTheManual();
    void manualFailure_data();
    void manualFailure();
    void powerOptions_data();
    void powerOptions();
};

// The rows pair a system locale with the manual's file name. The country plays no part for German,
// and a language without a manual of its own, here French, gets the English one.
void TestMainWindowHelp::manualInTheSystemLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("manual");
    QTest::newRow("German") << "de_DE"
                            << "kelvo_de.pdf";
    QTest::newRow("Austrian German") << "de_AT"
                                     << "kelvo_de.pdf";
    QTest::newRow("Swiss German") << "de_CH"
                                  << "kelvo_de.pdf";
    QTest::newRow("English") << "en_US"
                             << "kelvo_en.pdf";
    QTest::newRow("French") << "fr_FR"
                            << "kelvo_en.pdf";
}

void TestMainWindowHelp::manualInTheSystemLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, manual);

    MainWindowBench bench;
    bench.systemLocale = QLocale(locale);
    // The program's own default locale does not count.
    const QLocale savedDefault;
    // The default is German in each row, so the English and French rows would get kelvo_de.pdf if
    // the window asked for it. A default-constructed QLocale copies the default of that moment, so
    // savedDefault has to be taken before this line.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bench.writeIni({});
    bench.open();
    MessageLog messages;
    bench.button("helpButton")->click();

    // Restored before the first comparison, because a failing QCOMPARE returns from the function
    // at once and would leave the German default to the tests after it.
    QLocale::setDefault(savedDefault);
    QCOMPARE(bench.shell->opened, QStringList { bench.dir.filePath(manual) });
    QCOMPARE(messages.shown, 0);
}

void TestMainWindowHelp::manualBesideTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("manual");
    QTest::newRow("program folder") << "/opt/Ostrafen Engineering/kelvo/kelvo"
                                    << "/opt/Ostrafen Engineering/kelvo/kelvo_en.pdf";
    // The folder here is "/" itself, so joining it with the file name must give one slash, not
    // two.
    QTest::newRow("program in the root folder") << "/kelvo"
                                                << "/kelvo_en.pdf";
    // applicationDirPath() needs an application object; QTEST_MAIN creates it before the data
    // functions run.
    QTest::newRow("system cannot tell: the application's folder")
        << "" << QCoreApplication::applicationDirPath() + "/kelvo_en.pdf";
}

void TestMainWindowHelp::manualBesideTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, manual);

    MainWindowBench bench;
    bench.program->path = program;
    bench.writeIni({});
    bench.open();
    bench.button("helpButton")->click();
    QCOMPARE(bench.shell->opened, QStringList { manual });
}

void TestMainWindowHelp::f1OpensTheManual()
{
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    window->activateWindow();
    // Activation can arrive later through the event loop, and Qt matches window shortcuts only in
    // the active window. The key goes to the table, so F1 has to work from a child widget too.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(bench.table(), Qt::Key_F1);
    QCOMPARE(bench.shell->opened, QStringList { bench.dir.filePath("kelvo_en.pdf") });
}

void TestMainWindowHelp::manualFailure_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected"); // %1: the manual's path
    QTest::addColumn<bool>("later"); // the opener started, then reported its failure
    // The path stays open as %1, since the bench and its folder exist only once the test function
    // runs.
    const QString english
        = QStringLiteral("System Error\n\nThe user's manual\n“%1”\nfailed to open.");
    const QString german = QStringLiteral("Systemfehler\n\nDas Benutzerhandbuch\n„%1“\nkonnte "
                                          "nicht geöffnet werden.");
    QTest::newRow("English") << false << "kelvo" << english << false;
    QTest::newRow("German") << true << "kelvo" << german << false;
    // The path is the user's choice: it shows as written, never as markup.
    QTest::newRow("path that looks like markup") << false << "<b>kelvo</b>" << english << false;
    // No viewer after all, or the desktop's own opener missing: xdg-open ends with 3.
    QTest::newRow("opener fails after starting") << false << "kelvo" << english << true;
    QTest::newRow("opener fails after starting, German") << true << "kelvo" << german << true;
}

// A failure reaches the window in two ways: the shell refuses at the click, or it accepts and
// reports through openFailed afterwards. Both must end in the same single message box.
void TestMainWindowHelp::manualFailure()
{
    QFETCH(bool, german);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QFETCH(bool, later);

    QTranslator translator;
    if (german) {
        // Loaded and installed before the bench is built, so that texts the window takes while it
        // is constructed are German as well.
        QVERIFY(translator.load(QStringLiteral(":/translations/kelvo_de")));
        QCoreApplication::installTranslator(&translator);
    }
    MainWindowBench bench;
    // The slash inside "</b>" splits the markup row into nested folders: "<b>kelvo<", then "b>".
    // This test creates none of them; only the path matters.
    bench.program->path = bench.dir.filePath(folder + "/kelvo");
    bench.shell->opens = later;
    bench.writeIni({});
    bench.open();
    MessageLog messages;
    bench.button("helpButton")->click();
    if (later) {
        QCOMPARE(messages.shown, 0);
        // The click must have left a callback with the shell. Without this check the next line
        // could call an empty one.
        QVERIFY(bench.shell->openFailed);
        bench.shell->openFailed();
    }
    // Removing a translator that was never installed does nothing, so the English rows need no
    // condition.
    QCoreApplication::removeTranslator(&translator);

    // The German rows expect the English manual too: the translator changes the texts, while the
    // manual follows the system locale, which this test leaves as the bench set it.
    const QString manual = bench.dir.filePath(folder + "/kelvo_en.pdf");
    QCOMPARE(bench.shell->opened, QStringList { manual });
    QCOMPARE(messages.shown, 1);
    QCOMPARE(messages.icon, QMessageBox::Critical);
    QCOMPARE(messages.title, QStringLiteral("Kelvaro"));
    // The shell gets the path with forward slashes, the user reads it with the platform's own
    // separators.
    QCOMPARE(messages.text, expected.arg(QDir::toNativeSeparators(manual)));
    QCOMPARE(messages.informative, QString());
}

void TestMainWindowHelp::powerOptions_data()
{
    QTest::addColumn<QString>("program"); // "stub": a script that notes its arguments
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("windows");
    // The blank inside the second argument shows whether arguments are passed on whole: split at
    // blanks, they would come back as "power|with|blank|".
    QTest::newRow("settings program starts")
        << "stub" << QStringList { "power", "with blank" } << true << false;
    QTest::newRow("no settings program") << "" << QStringList() << false << false;
    QTest::newRow("Power Options cannot start")
        << "/nonexistent/control.exe" << QStringList { "powercfg.cpl" } << false << true;
}

void TestMainWindowHelp::powerOptions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, starts);
    QFETCH(bool, windows);

    MainWindowBench bench;
    const QString marker = bench.dir.filePath("arguments");
    if (program == "stub") {
        program = bench.dir.filePath("settings");
        QFile stub(program);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The script writes its arguments to settings.tmp, each followed by a bar, and then
        // renames that file to the marker. The polling test therefore finds either no marker or a
        // complete one.
        stub.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '"
            + marker.toUtf8() + "'\n");
        // Closing flushes the script to disk, and Linux refuses to execute a file that is still
        // open for writing.
        stub.close();
        QVERIFY(stub.setPermissions(stub.permissions() | QFile::ExeOwner));
    }
    bench.shell->powerProgram = program;
    bench.shell->powerArguments = arguments;
    bench.shell->windowsPowerOptions = windows;
    bench.writeIni({});
    bench.open();
    MessageLog messages;
    bench.button("powerOptions")->click();

    if (starts) {
        // The program runs on its own, so the marker is polled for. join() puts bars only between
        // the arguments and the last one is added here: "power|with blank|".
        QTRY_COMPARE(readAll(marker), arguments.join(u'|') + u'|');
        QCOMPARE(messages.shown, 0);
    } else {
        // A failed start must be reported by the time click() returns; nothing is waited for here.
        QCOMPARE(messages.shown, 1);
        QCOMPARE(messages.icon, QMessageBox::Critical);
        QCOMPARE(messages.text,
            windows ? QStringLiteral("System Error\n\nThe Windows Power Options failed to open.")
                    : QStringLiteral("System Error\n\nThe power settings failed to open."));
    }
}

QTEST_MAIN(TestMainWindowHelp)
#include "tst_mainwindowhelp.moc"
