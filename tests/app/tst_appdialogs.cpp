// The main window with its real dialogs: Add, then Edit, as the user goes through them; and the
// dialogs in German.

#include "addapp.h"
#include "appdialogs.h"
#include "apptranslators.h"
#include "editapp.h"
#include "mainwindowbench.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace {

// Once a modal Dialog is up, lets act handle it like a user; a dialog act leaves open is
// closed, so a failed check cannot hang the test. Gives up after about two seconds.
template <typename Dialog> void whenShown(std::function<void(Dialog *)> act, int tries = 200)
{
    // Call this before the step that opens the dialog: that step returns only when the dialog
    // closes, so the timer has to fire inside the dialog's own event loop.
    QTimer::singleShot(10, [act, tries] {
        // Another modal dialog may still be up, such as AddApp while EditApp is awaited; the cast
        // then gives null and the wait goes on. QPointer turns null if act leads to the dialog's
        // destruction.
        QPointer<Dialog> dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            // With the tries used up, act never runs, and the caller notices by its variables
            // keeping their starting values.
            if (tries > 0)
                whenShown<Dialog>(act, tries - 1);
            return;
        }
        act(dialog);
        // -1 is neither Accepted nor Rejected, which tells a forced close from a user's answer.
        if (dialog && dialog->isVisible())
            dialog->done(-1);
    });
}

void click(QWidget *dialog, const char *name)
{
    auto *widget = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    // A failure here returns from this helper alone; the test function goes on.
    QVERIFY2(widget, name);
    // A radio button reacts on its circle and text, not on its full width, so the click goes near
    // the left edge; the centre could miss a short text.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

QStringList tableRows(QWidget *dialog)
{
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("appList"));
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    return names;
}

} // namespace

class TestAppDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addThenEdit();
    void editExistingEscaped();
    void germanTexts();
};

void TestAppDialogs::addThenEdit()
{
    MainWindowBench bench;
    bench.writeIni(namedApps({ "c.exe" }));
    // b.exe runs twice to show that Add offers it once, and c.exe is offered although it is
    // already in the ini file.
    bench.run({ "b.exe", "a.exe", "b.exe", "c.exe" });
    // Built on parts of the bench, so it is declared after the bench and destroyed before it.
    AppDialogs dialogs(bench.state, bench.platform, *bench.icons);
    bench.runner = &dialogs;
    ProbeWindow *window = bench.open();

    QStringList offered;
    QString editedName;
    bool levelWasGreen = false;
    // The lambdas copy what they see into locals that are checked at the end, since a failed check
    // inside a lambda ends just that lambda. The captured references hold because click() below
    // returns after both dialogs have closed.
    whenShown<AddApp>([&](AddApp *add) {
        QCOMPARE(add->parentWidget(), window);
        QCOMPARE(add->font(), window->font());
        offered = tableRows(add);
        auto *table = add->findChild<QTableWidget *>(QStringLiteral("appList"));
        table->selectRow(offered.indexOf(QStringLiteral("b.exe")));
        // Armed before OK on Add, because that click is what leads to the Edit dialog.
        whenShown<EditApp>([&](EditApp *edit) {
            editedName = edit->findChild<QLabel *>(QStringLiteral("appName"))->text();
            levelWasGreen
                = edit->findChild<QRadioButton *>(QStringLiteral("radioButton_4"))->isChecked();
            click(edit, "radioButton_2");
            click(edit, "radioButton_6");
            click(edit, "okButton");
        });
        click(add, "okButton");
    });
    bench.button("addButton")->click();

    // init has parent 0.
    QCOMPARE(offered, QStringList({ "a.exe", "b.exe", "c.exe", "sh" }));
    QCOMPARE(editedName, QStringLiteral("b.exe"));
    QVERIFY(levelWasGreen);
    QCOMPARE(bench.rowNames(), QStringList({ "b.exe", "c.exe" }));
    QCOMPARE(bench.selectedName(), QStringLiteral("b.exe"));
    QCOMPARE(bench.pictureOf(0, 1), QStringLiteral("orange"));
    QCOMPARE(bench.pictureOf(0, 2), QStringLiteral("foreground"));
    // The file keeps the order of adding, the window the sorted order: b.exe is row 0 in the
    // window but entry 2 in the file, with mode 2 for orange.
    QCOMPARE(bench.storedNames(), QStringList({ "c.exe", "b.exe" }));
    QCOMPARE(bench.stored(QStringLiteral("Applications/2/mode")).toInt(), 2);
    QCOMPARE(bench.stored(QStringLiteral("Applications/2/always")).toBool(), false);
}

void TestAppDialogs::editExistingEscaped()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("game.exe"), 3, false } });
    AppDialogs dialogs(bench.state, bench.platform, *bench.icons);
    bench.runner = &dialogs;
    bench.open();

    QStringList shown;
    whenShown<EditApp>([&](EditApp *edit) {
        for (const char *name : { "radioButton_1", "radioButton_6" })
            shown << QString::number(
                edit->findChild<QRadioButton *>(QLatin1String(name))->isChecked());
        // The Red scheme's name from the fake system.
        shown << edit->findChild<QRadioButton *>(QStringLiteral("radioButton_1"))->text();
        // Green is chosen and then Escape pressed, so mode 3 surviving below shows that nothing of
        // it was kept.
        click(edit, "radioButton_4");
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    bench.button("editButton")->click();

    QCOMPARE(shown, QStringList({ "1", "1", "Scheme 3" }));
    QCOMPARE(bench.pictureOf(0, 1), QStringLiteral("red"));
    QCOMPARE(bench.pictureOf(0, 2), QStringLiteral("foreground"));
    QCOMPARE(bench.stored(QStringLiteral("Applications/1/mode")).toInt(), 3);
}

void TestAppDialogs::germanTexts()
{
    // Owns the translators. Declared first, it outlives the dialogs, and its end takes German away
    // again for any other test.
    QObject catalogues;
    installTranslators(QStringLiteral("de_DE"), &catalogues);
    const IconProvider icons(QOperatingSystemVersion::Windows10, QIcon());
    QWidget owner;

    // Only Green has a scheme: the other levels show their colours.
    ProfileTable profiles;
    // Index 0 is Green, whose button is the fourth, so its scheme name comes after Rot, Orange and
    // Blau in the texts.
    profiles[0] = { QUuid::createUuid(), QStringLiteral("Ausbalanciert") };
    EditApp edit(&owner, icons, profiles, QStringLiteral("spiel.exe"), 0, true);
    QCOMPARE(edit.windowTitle(), QStringLiteral("Kelvaro / Anwendung bearbeiten"));
    QStringList texts;
    for (int number = 1; number <= 6; ++number)
        texts
            << edit.findChild<QRadioButton *>(QStringLiteral("radioButton_%1").arg(number))->text();
    for (const char *name : { "groupBox", "groupBox_2" })
        texts << edit.findChild<QGroupBox *>(QLatin1String(name))->title();
    for (const char *name : { "okButton", "cancelButton" })
        texts << edit.findChild<QPushButton *>(QLatin1String(name))->text();
    QCOMPARE(texts,
        QStringList({ "Rot", "Orange", "Blau", "Ausbalanciert", "&Immer zur Laufzeit",
            "&Nur im Vordergrund", "&Energiesparplan", "&Aktivierungsmodus", "OK", "Abbrechen" }));

    FakeProcessList processes;
    AddApp add(&owner, icons, &processes);
    QCOMPARE(add.windowTitle(), QStringLiteral("Kelvaro / Anwendung hinzufügen"));
    texts.clear();
    texts << add.findChild<QTableWidget *>(QStringLiteral("appList"))
                 ->horizontalHeaderItem(0)
                 ->text();
    for (const char *name : { "refreshButton", "okButton", "cancelButton" })
        texts << add.findChild<QPushButton *>(QLatin1String(name))->text();
    QCOMPARE(texts, QStringList({ "Aktive Anwendungen", "&Aktualisieren", "OK", "Abbrechen" }));
}

QTEST_MAIN(TestAppDialogs)
#include "tst_appdialogs.moc"
