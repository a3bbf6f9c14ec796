// Add, Edit, Delete and Setup of the main window: the table, the settings file and the checks.

#include "mainwindowbench.h"
#include "newmsgbox.h"
#include "showmessage.h"

#include <QTextDocument>

namespace {

// Answers the next question with button, after noting its texts as the user reads them.
struct QuestionLog
{
    QString text;
    // Stored as the box holds it, without the rendering that text goes through.
    QString informative;
    // Lets a test tell exactly one question from none or from a repeated one.
    int shown = 0;
};

// The returned function keeps the pointer, so log has to outlive the answer. The callers ensure
// this by declaring the log outside the block that holds the ScopedMessageAnswer.
MessageAnswer answerWith(QMessageBox::StandardButton button, QuestionLog *log)
{
    return [button, log](NewMsgBox *box) {
        ++log->shown;
        // The rendered text, whatever format the box was given.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QTextDocument document;
        if (label->textFormat() == Qt::PlainText
            || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
            document.setPlainText(label->text());
        else
            document.setHtml(label->text());
        // For rich text this is what is left after rendering: tags are gone, entities are decoded
        // and non-breaking spaces count as ordinary ones. Plain text comes through unchanged.
        log->text = document.toPlainText();
        log->informative = box->informativeText();
        return int(button);
    };
}

} // namespace

// Clicks the window's buttons and follows each change to three places: the sorted table, the
// settings file with its own order, and the engine that runs the checks. Nobody answers a dialog
// by hand. The hooks in bench.dialogs stand in for Add, Edit and Setup and have to be set before
// the click or start that needs them, while a ScopedMessageAnswer replies to the delete question.
// The bench records the dialog calls as text, so their order and arguments can be compared too.
class TestMainWindowActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void add_data();
    void add();
    void addStartsTheChecks_data();
    void addStartsTheChecks();
    void addStopsAtTheFileLimit();
    void edit_data();
    void edit();
    void deleteEntry_data();
    void deleteEntry();
    void deleteQuestionShowsTheNameAsWritten();
    void setupAccepted();
    void setupCancelled();
};

// In a recorded call the numbers after the name are the level and the always flag given to the
// Edit dialog: "edit b.exe 0 1" means Green, always. The columns rows and stored differ because
// the table is sorted while the file appends.
void TestMainWindowActions::add_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("chosen"); // empty: the Add dialog is cancelled
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("stored"); // the file keeps the list's order

    const QStringList chrome = { QStringLiteral("Chrome.exe") };
    QTest::newRow("names differ in case: new row")
        << chrome << "chrome.exe" << QStringList { "Chrome.exe", "chrome.exe" } << "chrome.exe"
        << QStringList { "add", "edit chrome.exe 0 1" }
        << QStringList { "Chrome.exe", "chrome.exe" };
    // Choosing a name that is already listed adds nothing: both lists keep their two entries, and
    // the existing one is selected and opened for editing.
    QTest::newRow("listed name: selected, edited")
        << QStringList { "zoom.exe", "Chrome.exe" } << "Chrome.exe"
        << QStringList { "Chrome.exe", "zoom.exe" } << "Chrome.exe"
        << QStringList { "add", "edit Chrome.exe 0 1" } << QStringList { "zoom.exe", "Chrome.exe" };
    QTest::newRow("sorted into place")
        << QStringList { "c.exe", "a.exe" } << "b.exe" << QStringList { "a.exe", "b.exe", "c.exe" }
        << "b.exe" << QStringList { "add", "edit b.exe 0 1" }
        << QStringList { "c.exe", "a.exe", "b.exe" };
    // After a cancelled Add no Edit dialog follows, and the earlier selection stays.
    QTest::newRow("cancelled") << chrome << "" << chrome << "Chrome.exe" << QStringList { "add" }
                               << chrome;
}

void TestMainWindowActions::add()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, chosen);
    QFETCH(QStringList, rows);
    QFETCH(QString, selected);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, stored);

    MainWindowBench bench;
    bench.writeIni(namedApps(listed));
    bench.dialogs.add = [&](QString *name) {
        *name = chosen;
        // An empty choice makes the hook return false, as a cancelled dialog would.
        return !chosen.isEmpty();
    };
    bench.open();
    bench.button("addButton")->click();

    QCOMPARE(bench.dialogs.calls, calls);
    QCOMPARE(bench.rowNames(), rows);
    QCOMPARE(bench.selectedName(), selected);
    QCOMPARE(bench.storedNames(), stored);
    // A new entry whose Edit dialog was cancelled stays Green, always.
    const int row = rows.indexOf(selected);
    // indexOf() is case-sensitive, so in the first data row chrome.exe gives row 1 and not the row
    // of Chrome.exe.
    QCOMPARE(bench.pictureOf(row, 1), QStringLiteral("green"));
    QCOMPARE(bench.pictureOf(row, 2), QStringLiteral("always"));
}

void TestMainWindowActions::addStartsTheChecks_data()
{
    QTest::addColumn<QString>("green");
    QTest::addColumn<bool>("checking");
    QTest::newRow("usable setup") << kGreen << true;
    // The entry is still added in this case; only the checks stay off, since there is no Green
    // scheme to go back to.
    QTest::newRow("Green scheme gone") << kGone << false;
}

void TestMainWindowActions::addStartsTheChecks()
{
    QFETCH(QString, green);
    QFETCH(bool, checking);

    MainWindowBench bench;
    bench.writeIni({}, green);
    bench.dialogs.add = [](QString *name) {
        *name = QStringLiteral("game.exe");
        return true;
    };
    ProbeWindow *window = bench.open();
    // With an empty list there is nothing to check, so both rows begin with the checks off and any
    // change comes from the click.
    QVERIFY(!window->engine().checking());
    bench.button("addButton")->click();
    QCOMPARE(bench.rowNames(), QStringList { "game.exe" });
    QCOMPARE(window->engine().checksAllowed(), checking);
    QCOMPARE(window->engine().checking(), checking);
}

// The file holds 255 entries; a 256th would be saved and lost at the next start.
void TestMainWindowActions::addStopsAtTheFileLimit()
{
    MainWindowBench bench;
    QStringList names;
    // Gives app000.exe to app253.exe, 254 names, which leaves room for exactly one more.
    for (int i = 0; i < 254; ++i)
        names << QStringLiteral("app%1.exe").arg(i, 3, 10, QLatin1Char('0'));
    bench.writeIni(namedApps(names));
    bench.dialogs.add = [](QString *name) {
        *name = QStringLiteral("zz.exe");
        return true;
    };
    bench.open();
    QPushButton *add = bench.button("addButton");
    QVERIFY(add->isEnabled());
    add->click();
    QCOMPARE(bench.table()->rowCount(), 255);
    // The button goes off as soon as the 255th entry is in, so the user can't reach the Add dialog
    // for another.
    QVERIFY(!add->isEnabled());

    ScopedMessageAnswer yes([](NewMsgBox *) { return int(QMessageBox::Yes); });
    // Removes the selected entry, which brings the list from 255 to 254 and has to turn Add on
    // again without a restart.
    bench.button("deleteButton")->click();
    QCOMPARE(bench.storedNames().size(), 254);
    QVERIFY(add->isEnabled());

    // A file that already holds 255 entries starts with Add off.
    MainWindowBench full;
    names << QStringLiteral("app254.exe");
    full.writeIni(namedApps(names));
    full.open();
    QVERIFY(!full.button("addButton")->isEnabled());
}

void TestMainWindowActions::edit_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<bool>("storedAlways");
    QTest::newRow("accepted") << true << "red"
                              << "foreground" << 3 << false;
    // The expected values are those a.exe was written with: level 1, which is blue, and always.
    QTest::newRow("cancelled") << false << "blue"
                               << "always" << 1 << true;
}

void TestMainWindowActions::edit()
{
    QFETCH(bool, accepted);
    QFETCH(QString, level);
    QFETCH(QString, mode);
    QFETCH(int, storedMode);
    QFETCH(bool, storedAlways);

    MainWindowBench bench;
    // The file order is the reverse of the table order on purpose: a mix-up of row and file
    // position would change b.exe instead of a.exe.
    bench.writeIni({ { QStringLiteral("b.exe"), 2, true }, { QStringLiteral("a.exe"), 1, true } });
    // The hook writes new values even when it then returns false. The cancelled row thus proves
    // that the window discards them, not merely that none were given.
    bench.dialogs.edit = [&](int *newLevel, bool *always) {
        *newLevel = 3;
        *always = false;
        return accepted;
    };
    bench.open();
    bench.button("editButton")->click();

    // Row 0 is a.exe, selected at the start; it is the second entry of the file.
    QCOMPARE(bench.dialogs.calls, QStringList { "edit a.exe 1 1" });
    QCOMPARE(bench.pictureOf(0, 1), level);
    QCOMPARE(bench.pictureOf(0, 2), mode);
    QCOMPARE(bench.stored(QStringLiteral("Applications/2/mode")).toInt(), storedMode);
    QCOMPARE(bench.stored(QStringLiteral("Applications/2/always")).toBool(), storedAlways);
    // The other entry must be untouched, both here in the file and in its table row.
    QCOMPARE(bench.stored(QStringLiteral("Applications/1/mode")).toInt(), 2);
    QCOMPARE(bench.pictureOf(1, 1), QStringLiteral("orange"));
}

void TestMainWindowActions::deleteEntry_data()
{
    QTest::addColumn<QStringList>("listed");
    // This is a row of the sorted table, not a place in the file: for the list c, a, b, row 0 is
    // a.exe and row 2 is c.exe.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("checking");

    const QStringList three
        = { QStringLiteral("c.exe"), QStringLiteral("a.exe"), QStringLiteral("b.exe") };
    // No row follows the deleted one, so the selection moves up to b.exe.
    QTest::newRow("last of three: new last selected")
        << three << 2 << int(QMessageBox::Yes) << QStringList { "a.exe", "b.exe" } << "b.exe"
        << true;
    // The selection keeps its row number: b.exe moves up into row 0 and is selected there.
    QTest::newRow("first of three: next one selected")
        << three << 0 << int(QMessageBox::Yes) << QStringList { "b.exe", "c.exe" } << "b.exe"
        << true;
    QTest::newRow("only row: empty, checks stop")
        << QStringList { "a.exe" } << 0 << int(QMessageBox::Yes) << QStringList() << "" << false;
    QTest::newRow("No keeps everything")
        << three << 1 << int(QMessageBox::No) << QStringList { "a.exe", "b.exe", "c.exe" }
        << "b.exe" << true;
}

void TestMainWindowActions::deleteEntry()
{
    QFETCH(QStringList, listed);
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QStringList, rows);
    QFETCH(QString, selected);
    QFETCH(bool, checking);

    MainWindowBench bench;
    bench.writeIni(namedApps(listed));
    ProbeWindow *window = bench.open();
    // Makes sure the checks run beforehand; otherwise the row that expects them to stop would pass
    // without proving anything.
    QVERIFY(window->engine().checking());
    bench.table()->selectRow(row);
    QuestionLog log;
    {
        ScopedMessageAnswer reply(answerWith(QMessageBox::StandardButton(answer), &log));
        bench.button("deleteButton")->click();
    }

    QCOMPARE(log.shown, 1);
    QCOMPARE(bench.rowNames(), rows);
    QCOMPARE(bench.selectedName(), selected);
    // When the list is empty indexOf() returns -1, which is also Qt's current row for a table with
    // none.
    QCOMPARE(bench.table()->currentRow(), rows.indexOf(selected));
    QStringList stored = bench.storedNames();
    // The file isn't in table order, so it's sorted before the comparison. The names are plain
    // lower case, which makes this order equal to that of the table.
    stored.sort();
    QCOMPARE(stored, rows);
    // Deleting the last entry has to remove the whole group from the file, not leave an empty one
    // behind.
    QCOMPARE(bench.storedHasApplications(), !rows.isEmpty());
    QCOMPARE(window->engine().checking(), checking);
}

void TestMainWindowActions::deleteQuestionShowsTheNameAsWritten()
{
    // As rich text this name would lose its tags and one of its two spaces. It survives the
    // comparison only if the question shows it as plain text or escapes it with the spaces kept.
    const QString name = QStringLiteral("<b>x</b>  & co.exe");
    MainWindowBench bench;
    bench.writeIni(namedApps({ name }));
    bench.open();
    QuestionLog log;
    {
        ScopedMessageAnswer reply(answerWith(QMessageBox::No, &log));
        bench.button("deleteButton")->click();
    }
    QCOMPARE(log.text, name);
    QCOMPARE(
        log.informative, QStringLiteral("Do you want to delete this application from the list?"));
    QCOMPARE(bench.rowNames(), QStringList { name });
}

void TestMainWindowActions::setupAccepted()
{
    MainWindowBench bench;
    // The Green scheme is gone: the setup opens at the start and the checks wait for it.
    bench.writeIni(
        { { QStringLiteral("a.exe"), 3, true }, { QStringLiteral("b.exe"), 7, false } }, kGone);
    // Plays the user's part in the dialog: it picks an existing Green scheme, a new interval, the
    // other theme and buttons without icons, then accepts.
    bench.dialogs.setupAnswer = [&] {
        bench.state.profiles[0].guid = QUuid(kGreen);
        bench.state.refreshSeconds = 10;
        bench.icons->setTheme(IconTheme::Classic);
        bench.icons->setIconsInButtons(false);
        return true;
    };
    ProbeWindow *window = bench.open();
    // Taken before the event loop runs, thus before the setup can change the theme.
    const QImage modernRed = bench.cell(0, 1)->pixmap().toImage();
    QTRY_COMPARE(bench.dialogs.calls, QStringList { "setup" });

    // Counting in the file starts at 1, so profiles[0] is stored as Profiles/1.
    QCOMPARE(bench.stored(QStringLiteral("Profiles/1/uuid")).toString(), kGreen);
    QCOMPARE(bench.stored(QStringLiteral("Refresh")).toInt(), 10);
    QCOMPARE(bench.stored(QStringLiteral("GUI/Icons")).toString(), QStringLiteral("no"));
    QCOMPARE(bench.stored(QStringLiteral("GUI/Style")).toString(), QStringLiteral("Classic"));
    QVERIFY(window->engine().checking());
    // The buttons lose their pictures; the table keeps its own, in the new theme.
    for (const char *name : { "editButton", "addButton", "deleteButton", "setupButton",
             "powerOptions", "helpButton", "exitButton" })
        QVERIFY2(bench.button(name)->icon().isNull(), name);
    QCOMPARE(bench.pictureOf(0, 1), QStringLiteral("red"));
    // The level is still red but the image differs, so the cell was redrawn from the new theme and
    // not left as it was.
    QVERIFY(bench.cell(0, 1)->pixmap().toImage() != modernRed);
    // The level of 7 is still shown as Green after the pictures were replaced.
    QCOMPARE(bench.pictureOf(1, 1), QStringLiteral("green"));
    QCOMPARE(bench.pictureOf(1, 2), QStringLiteral("foreground"));
}

void TestMainWindowActions::setupCancelled()
{
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("a.exe") }));
    QFile file(bench.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read before the window opens, so the comparison at the end also covers anything the start
    // might write.
    const QByteArray before = file.readAll();
    ProbeWindow *window = bench.open();
    const int timer = window->engine().checkTimerId();
    bench.button("setupButton")->click();
    QCOMPARE(bench.dialogs.calls, QStringList { "setup" });
    // The same id means that the check timer kept running; stopping and starting it would have
    // given a new one.
    QCOMPARE(window->engine().checkTimerId(), timer);
    QVERIFY(!bench.button("addButton")->icon().isNull());
    bench.state.settings->syncShared();
    // The first readAll() left the position at the end; without going back, the second would
    // return nothing.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), before);
}

QTEST_MAIN(TestMainWindowActions)
#include "tst_mainwindowactions.moc"
