// The Add Application dialog: the running programs once each, sorted, and the name chosen.

#include "addapp.h"
#include "iconprovider.h"
#include "processlist.h"

#include <QHeaderView>
#include <QLayout>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {

// Counts the snapshots taken.
class CountingProcessList : public ProcessList
{
public:
    // Handed out by the next snapshot; a test may swap it between two clicks on Refresh.
    QList<ProcessInfo> processes;
    bool fails = false;
    // Mutable because snapshot() is const in the interface but must still count.
    mutable int asked = 0;
    bool snapshot(QList<ProcessInfo> *out) const override
    {
        // Counted before the outcome is known, so a failed attempt is a snapshot too.
        ++asked;
        *out = fails ? QList<ProcessInfo>() : processes;
        return !fails;
    }
};

// Twenty processes in no order: two instances of some programs, names that differ only in
// case, and the system's own processes with parent 0.
QList<ProcessInfo> busySystem()
{
    // Of the twenty, three have parent 0 and are expected to be left out. The other seventeen hold
    // chrome.exe three times and explorer.exe and zoom.exe twice each, so thirteen names remain,
    // as in kBusyRows. Chrome.exe and Zoom.exe count as programs of their own because names are
    // compared with case.
    const std::pair<qint64, const char *> rows[]
        = { { 0, "System Idle Process" }, { 0, "System" }, { 4, "smss.exe" }, { 4, "zoom.exe" },
              { 4, "chrome.exe" }, { 4, "explorer.exe" }, { 4, "Chrome.exe" }, { 4, "chrome.exe" },
              { 4, "7zFM.exe" }, { 4, "winword.exe" }, { 4, "chrome.exe" }, { 4, "bash" },
              { 4, "Zoom.exe" }, { 4, "_setup.exe" }, { 4, "explorer.exe" }, { 4, "a b.exe" },
              { 4, "notepad.exe" }, { 4, "zoom.exe" }, { 0, "Registry" }, { 4, "a.exe" } };
    QList<ProcessInfo> list;
    // Ids run from 10 to 29, so two rows with one name are separate processes, and the parent 4 is
    // not itself in the list.
    qint64 pid = 10;
    for (const auto &[parent, name] : rows)
        list.append({ pid++, parent, QLatin1String(name) });
    return list;
}

// Qt's item order: by character code, so capitals first.
const QStringList kBusyRows
    = { "7zFM.exe", "Chrome.exe", "Zoom.exe", "_setup.exe", "a b.exe", "a.exe", "bash",
          "chrome.exe", "explorer.exe", "notepad.exe", "smss.exe", "winword.exe", "zoom.exe" };

// A cell without an item reads as a marker text, so a half-filled table shows up as a failed
// comparison instead of a null access.
QStringList rowsOf(const QTableWidget *table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << (table->item(row, 0) ? table->item(row, 0)->text() : QStringLiteral("<none>"));
    return names;
}

// Empty both for no selection and for several items, so a match with a name proves that exactly
// one cell is selected.
QString selectedOf(const QTableWidget *table)
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    return items.size() == 1 ? items.first()->text() : QString();
}

} // namespace

// The tests each build their own process list, owner and dialog and reach the widgets by object
// name, so renaming a widget in the dialog breaks them here.
class TestAddApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsEachProgramOnceSorted();
    void refreshTakesTheListAgain();
    void answer_data();
    void answer();
    void failedSnapshotLeavesTheListEmpty();
    void look_data();
    void look();

private:
    // Shared by the tests, and look() changes its button setting without putting it back; a test
    // added after look() would start with icons off.
    IconProvider m_icons { QOperatingSystemVersion::Windows10, QIcon() };
};

void TestAddApp::listsEachProgramOnceSorted()
{
    CountingProcessList processes;
    processes.processes = busySystem();
    // Declared before the dialog so that the dialog goes first; a parent destroyed earlier would
    // delete its child, which here lives on the stack.
    QWidget owner;
    AddApp dialog(&owner, m_icons, &processes);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));
    QCOMPARE(processes.asked, 1);
    QCOMPARE(rowsOf(table), kBusyRows);
    // The first row is both current and selected from the start, which is what lets OK work
    // without a click in answer().
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(selectedOf(table), QStringLiteral("7zFM.exe"));
    QCOMPARE(table->verticalScrollBar()->value(), 0);
    // Names are shown, not edited.
    QCOMPARE(table->item(3, 0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

void TestAddApp::refreshTakesTheListAgain()
{
    CountingProcessList processes;
    processes.processes = busySystem();
    QWidget owner;
    AddApp dialog(&owner, m_icons, &processes);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));
    // Row 12 is zoom.exe, the last of thirteen, and the list is scrolled to its end, so the checks
    // after Refresh fail if the old selection or scroll position survives.
    table->selectRow(12);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());

    // Five processes give three rows: init drops out for its parent 0, zsh is there twice, and
    // Xorg comes first because capitals sort before small letters.
    processes.processes = { { 1, 0, "init" }, { 2, 1, "zsh" }, { 3, 1, "kelvo" }, { 4, 1, "zsh" },
        { 5, 1, "Xorg" } };
    QTest::mouseClick(
        dialog.findChild<QPushButton *>(QStringLiteral("refreshButton")), Qt::LeftButton);
    QCOMPARE(processes.asked, 2);
    QCOMPARE(rowsOf(table), QStringList({ "Xorg", "kelvo", "zsh" }));
    QCOMPARE(selectedOf(table), QStringLiteral("Xorg"));
    QCOMPARE(table->verticalScrollBar()->value(), 0);
    QVERIFY(dialog.isVisible());
}

void TestAddApp::answer_data()
{
    QTest::addColumn<int>("row"); // clicked before the button; -1: none
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");
    QTest::newRow("OK on the first row")
        << -1 << "okButton" << int(QDialog::Accepted) << "7zFM.exe";
    QTest::newRow("OK on a clicked row") << 4 << "okButton" << int(QDialog::Accepted) << "a b.exe";
    QTest::newRow("Enter on a clicked row") << 7 << "" << int(QDialog::Accepted) << "chrome.exe";
    // The clicked row must not leak out: a cancelled dialog gives an empty name.
    QTest::newRow("Cancel") << 4 << "cancelButton" << int(QDialog::Rejected) << "";
}

void TestAddApp::answer()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QString, name);

    CountingProcessList processes;
    processes.processes = busySystem();
    QWidget owner;
    AddApp dialog(&owner, m_icons, &processes);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));
    if (row >= 0) {
        // About seven of the thirteen rows fit, so row 7 can lie below the visible part;
        // visualItemRect() would then give a point outside the viewport.
        table->scrollToItem(table->item(row, 0));
        // The click goes to the viewport, since that is the widget which takes the mouse for the
        // cells and whose coordinates visualItemRect() uses.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
            table->visualItemRect(table->item(row, 0)).center());
    }
    // Without a button name the test presses Return on the table itself, so the key has to get
    // from the list to the dialog's accept.
    if (button.isEmpty())
        QTest::keyClick(table, Qt::Key_Return);
    else
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);

    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.selectedName(), name);
}

void TestAddApp::failedSnapshotLeavesTheListEmpty()
{
    CountingProcessList processes;
    processes.fails = true;
    QWidget owner;
    AddApp dialog(&owner, m_icons, &processes);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->currentRow(), -1);

    // A list that had rows and then fails empties too: no stale names to pick.
    processes.fails = false;
    processes.processes = busySystem();
    QTest::mouseClick(
        dialog.findChild<QPushButton *>(QStringLiteral("refreshButton")), Qt::LeftButton);
    QCOMPARE(table->rowCount(), kBusyRows.size());
    processes.fails = true;
    QTest::mouseClick(
        dialog.findChild<QPushButton *>(QStringLiteral("refreshButton")), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);

    // A QDialog's result is Rejected until it is accepted, so these checks show that OK with
    // nothing selected does not accept.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.selectedName(), QString());
}

void TestAddApp::look_data()
{
    QTest::addColumn<bool>("iconsInButtons");
    QTest::newRow("icons on") << true;
    QTest::newRow("icons off") << false;
}

void TestAddApp::look()
{
    QFETCH(bool, iconsInButtons);
    // The dialog is built after this, so it finds the setting in place.
    m_icons.setIconsInButtons(iconsInButtons);
    CountingProcessList processes;
    processes.processes = busySystem();
    QWidget owner;
    const QFont ownerFont(QStringLiteral("DejaVu Serif"), 11);
    owner.setFont(ownerFont);
    AddApp dialog(&owner, m_icons, &processes);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kelvaro / Add Application"));
    QCOMPARE(dialog.font(), ownerFont);
    // The list keeps its own size in the dialog's family.
    QCOMPARE(table->font().pointSize(), 9);
    QCOMPARE(table->font().family(), ownerFont.family());
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Active Applications"));
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(table->verticalScrollBar()->isVisible());

    // About seven rows of forty average characters, whatever the font and scale.
    const int column = 40 * QFontMetrics(ownerFont, &dialog).averageCharWidth();
    QCOMPARE(table->columnWidth(0), column);
    QVERIFY(table->viewport()->width() >= column);
    QVERIFY(table->viewport()->height() >= 7 * table->rowHeight(0));

    const QList<QPushButton *> buttons
        = { dialog.findChild<QPushButton *>(QStringLiteral("refreshButton")),
              dialog.findChild<QPushButton *>(QStringLiteral("okButton")),
              dialog.findChild<QPushButton *>(QStringLiteral("cancelButton")) };
    const IconId pictures[] = { IconId::Refresh, IconId::Ok, IconId::Cancel };
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->minimumSize(), buttons[0]->minimumSize());
        QCOMPARE(buttons[i]->width(), buttons[0]->width());
        QCOMPARE(buttons[i]->icon().isNull(), !iconsInButtons);
        // Equal cache keys mean the very icon the provider hands out, not just one that looks like
        // it.
        if (iconsInButtons)
            QCOMPARE(buttons[i]->icon().cacheKey(), m_icons.icon(pictures[i]).cacheKey());
    }
    QVERIFY(buttons[0]->minimumWidth() >= dialog.scaled(75));
    // OK and Cancel sit at the bottom, level with the list's end.
    QCOMPARE(buttons[2]->geometry().bottom(), table->geometry().bottom());
    QCOMPARE(dialog.size(), dialog.layout()->sizeHint());
}

QTEST_MAIN(TestAddApp)
#include "tst_addapp.moc"
