// The Setup dialog on fake schemes: what it shows, what OK stores, how it refuses an
// incomplete setup, and that only OK keeps a previewed icon choice.

#include "apptranslators.h"
#include "mainwindowbench.h"
#include "syssetupbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

// Each test builds its own bench and sets the stored choices before open(), because the dialog is
// expected to show them as it opens. Widgets are found by object name: comboBox1 to comboBox4 are
// the levels Green to Red, comboBox5 is the icon choice, and radioButton1 to radioButton3 are
// Slow, Medium and Fast. Renaming a widget in the form therefore breaks these tests.
class TestSysSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void form();
    void opensWithTheStoredChoices_data();
    void opensWithTheStoredChoices();
    void interval_data();
    void interval();
    void iconChoiceStored_data();
    void iconChoiceStored();
    void incompleteSetup_data();
    void incompleteSetup();
    void rejectionRestoresTheIconChoice_data();
    void rejectionRestoresTheIconChoice();
    void german();
    void fromTheMainWindow_data();
    void fromTheMainWindow();
};

// Checks the form as it opens, before any choice is stored: fonts, fixed size, label order, list
// contents, buttons and tab order.
void TestSysSetup::form()
{
    SetupBench bench;
    SysSetup *dialog = bench.open();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Kelvaro / Setup"));
    QCOMPARE(dialog->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(dialog->font().pointSize(), 13);
    // Neither the window system nor the layout lets the user resize it.
    QVERIFY(dialog->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    const char *labels[][2] = { { "label4", "Best Performance\n(highest priority)" },
        { "label3", "Better Performance\n(high priority)" },
        { "label2", "Good Performance\n(medium priority)" },
        { "label1", "Default, mandatory\n(lowest priority)" } };
    // Starts below any valid position, so the first label may sit at 0. Each further label must
    // lie strictly lower than the one before, which puts Red at the top and Green at the bottom.
    int above = -1;
    for (const auto &[name, text] : labels) {
        QLabel *label = bench.child<QLabel>(name);
        QCOMPARE(label->text(), QLatin1String(text));
        QVERIFY(label->font().bold());
        QVERIFY2(label->y() > above, name);
        above = label->y();
    }

    // Schemes sorted by name below "N/A", capitals first; a '&' is part of the name.
    const QStringList items = { "N/A", "Balanced", "Performance", "Power Saver", "R&D", "quiet" };
    // All four levels offer the same full list, so a scheme picked for one level stays available
    // to the others.
    for (int level = 0; level < 4; ++level) {
        QStringList shown;
        for (int i = 0; i < bench.levelBox(level)->count(); ++i)
            shown << bench.levelBox(level)->itemText(i);
        QCOMPARE(shown, items);
    }
    // Picking the name with the '&' shows that it comes back unchanged and is not taken for a
    // shortcut marker.
    bench.choose(Level::Red, QStringLiteral("R&D"));
    QCOMPARE(bench.levelBox(Level::Red)->currentText(), QStringLiteral("R&D"));

    auto *icons = bench.child<QComboBox>("comboBox5");
    QStringList iconItems;
    for (int i = 0; i < icons->count(); ++i)
        iconItems << icons->itemText(i);
    QCOMPARE(iconItems, QStringList({ "Default", "Classic", "Modern", "OFF" }));

    auto *ok = bench.child<QPushButton>("okButton");
    auto *cancel = bench.child<QPushButton>("cancelButton");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(bench.okCancelHavePictures());
    QVERIFY(ok->isDefault());
    // An auto-default button takes over the Enter key while it has the focus, so Cancel must not
    // be one.
    QVERIFY(!cancel->autoDefault());
    // Both buttons share one minimum width, which may exceed the scaled 75 when a text needs more
    // room but must not fall below it.
    QCOMPARE(ok->minimumWidth(), cancel->minimumWidth());
    QVERIFY(ok->minimumWidth() >= dialog->scaled(75));

    // Tab moves through the form in reading order.
    const QStringList order = { "comboBox4", "comboBox3", "comboBox2", "comboBox1", "radioButton3",
        "radioButton2", "radioButton1", "comboBox5", "okButton", "cancelButton" };
    QStringList chain;
    QWidget *w = bench.levelBox(Level::Red);
    // The focus chain is a ring that also holds widgets without a place in the expected order,
    // such as labels, so those are skipped. The loop tests its condition at the end because it
    // starts on the very widget that ends it.
    do {
        if (order.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != bench.levelBox(Level::Red));
    QCOMPARE(chain, order);
}

// Lists are indexed by level, Green first. The scheme "gone" is not among those on offer, so the
// form shows N/A, and pressing OK then stores an empty profile in place of the lost one.
void TestSysSetup::opensWithTheStoredChoices_data()
{
    QTest::addColumn<QStringList>("profiles"); // Green, Blue, Orange, Red
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("stored"); // after OK

    // One scheme may serve several levels; the form must not force them to differ.
    QTest::newRow("two levels share a scheme")
        << QStringList { "Power Saver", "Balanced", "Performance", "Performance" }
        << QStringList { "Power Saver", "Balanced", "Performance", "Performance" }
        << QStringList { "Power Saver", "Balanced", "Performance", "Performance" };
    QTest::newRow("a lost scheme shows N/A and is cleared")
        << QStringList { "quiet", "gone", "", "R&D" }
        << QStringList { "quiet", "N/A", "N/A", "R&D" } << QStringList { "quiet", "", "", "R&D" };
}

void TestSysSetup::opensWithTheStoredChoices()
{
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, stored);

    SetupBench bench;
    bench.setProfiles(profiles);
    bench.open();
    QCOMPARE(bench.shownSchemes(), shown);

    // The spy needs a dialog to watch, so it is created after open() and before the click that
    // ends it.
    QSignalSpy finished(bench.dialog.get(), &QDialog::finished);
    bench.clickOk();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    // The state keeps both the id and the name of a scheme, and the two must change together.
    for (int level = 0; level < 4; ++level) {
        const SchemeInfo expected = profileOf(stored[level]);
        QCOMPARE(bench.state.profiles[level].guid, expected.guid);
        QCOMPARE(bench.state.profiles[level].name, expected.name);
    }
}

// The three buttons stand for 10, 60 and 300 seconds. Any other stored value has no button of its
// own: 30 shows as Slow, and OK then stores 300 although the user touched nothing.
void TestSysSetup::interval_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("click"); // empty: the user leaves it
    QTest::addColumn<int>("result");

    QTest::newRow("10 s: Fast") << 10 << "radioButton3"
                                << "" << 10;
    QTest::newRow("60 s: Medium") << 60 << "radioButton2"
                                  << "" << 60;
    QTest::newRow("300 s: Slow") << 300 << "radioButton1"
                                 << "" << 300;
    QTest::newRow("30 s: Slow, stored as 300") << 30 << "radioButton1"
                                               << "" << 300;
    QTest::newRow("Slow to Fast") << 300 << "radioButton1"
                                  << "radioButton3" << 10;
    QTest::newRow("Fast to Medium") << 10 << "radioButton3"
                                    << "radioButton2" << 60;
}

void TestSysSetup::interval()
{
    QFETCH(int, stored);
    QFETCH(QString, checked);
    QFETCH(QString, click);
    QFETCH(int, result);

    SetupBench bench;
    bench.state.refreshSeconds = stored;
    bench.open();
    // Looking at all three buttons proves that exactly one is checked.
    for (const char *name : { "radioButton1", "radioButton2", "radioButton3" })
        QCOMPARE(bench.child<QRadioButton>(name)->isChecked(), checked == QLatin1String(name));
    if (!click.isEmpty())
        bench.child<QRadioButton>(qPrintable(click))->click();
    bench.clickOk();
    QCOMPARE(int(bench.state.refreshSeconds), result);
}

// One list covers two settings. Entries 0 to 2 are the themes with pictures in buttons, and entry
// 3, OFF, means no pictures. Stored theme 1 without pictures therefore shows as 3, and choosing
// OFF over Classic stores theme 0 with pictures off.
void TestSysSetup::iconChoiceStored_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("inButtons");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("storedTheme");
    QTest::addColumn<bool>("storedInButtons");

    QTest::newRow("Modern to Default") << 2 << true << 2 << 0 << 0 << true;
    QTest::newRow("Default to Classic") << 0 << true << 0 << 1 << 1 << true;
    QTest::newRow("OFF to Modern") << 1 << false << 3 << 2 << 2 << true;
    QTest::newRow("Classic to OFF") << 1 << true << 1 << 3 << 0 << false;
}

void TestSysSetup::iconChoiceStored()
{
    QFETCH(int, theme);
    QFETCH(bool, inButtons);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(int, storedTheme);
    QFETCH(bool, storedInButtons);

    SetupBench bench;
    // Set before open(), so that the list and the OK and Cancel pictures can be checked against
    // these values first.
    bench.icons.setTheme(IconTheme(theme));
    bench.icons.setIconsInButtons(inButtons);
    bench.open();
    auto *box = bench.child<QComboBox>("comboBox5");
    QCOMPARE(box->currentIndex(), shown);
    QCOMPARE(bench.okCancelHavePictures(), inButtons);

    // Every row picks an entry other than the shown one, because setCurrentIndex signals no change
    // when the index stays the same.
    box->setCurrentIndex(chosen);
    // The preview: the provider and OK and Cancel follow at once.
    QCOMPARE(int(bench.icons.theme()), storedTheme);
    QCOMPARE(bench.icons.iconsInButtons(), storedInButtons);
    QCOMPARE(bench.okCancelHavePictures(), storedInButtons);

    // OK has nothing left to apply for the icons; it must merely keep what the preview already
    // set.
    bench.clickOk();
    QCOMPARE(bench.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(int(bench.icons.theme()), storedTheme);
    QCOMPARE(bench.icons.iconsInButtons(), storedInButtons);
}

// Two rules make a setup complete: Green has a scheme, and so does at least one other level. Each
// is broken on its own here, because the warning explains them with different texts, and each is
// tried with both answers.
void TestSysSetup::incompleteSetup_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("carryOn");

    const QStringList noGreen = { "", "Balanced", "Performance", "Performance" };
    const QStringList greenAlone = { "Power Saver", "", "", "" };
    const QString mandatory = QStringLiteral("The DEFAULT power plan is mandatory.");
    const QString oneMore = QStringLiteral(
        "The DEFAULT power plan must be defined\nas well as at least ONE of the other plans.");
    QTest::newRow("no Green, Continue") << noGreen << mandatory << true;
    QTest::newRow("no Green, Cancel") << noGreen << mandatory << false;
    QTest::newRow("Green alone, Continue") << greenAlone << oneMore << true;
    QTest::newRow("Green alone, Cancel") << greenAlone << oneMore << false;
}

void TestSysSetup::incompleteSetup()
{
    QFETCH(QStringList, profiles);
    QFETCH(QString, informative);
    QFETCH(bool, carryOn);

    SetupBench bench;
    bench.setProfiles(profiles);
    // A copy of the table, so that later changes to the state cannot alter what it is compared
    // with.
    const ProfileTable before = bench.state.profiles;
    bench.open();
    QSignalSpy finished(bench.dialog.get(), &QDialog::finished);
    // The user changes everything but the schemes before pressing OK.
    bench.child<QRadioButton>("radioButton3")->click();
    bench.child<QComboBox>("comboBox5")->setCurrentIndex(1);

    Warning seen;
    {
        // The answer must be in place before OK is pressed, since the warning is modal and would
        // wait for a user. The button labelled Continue is QMessageBox::Ok underneath, and the
        // block limits the answer to this one press.
        ScopedMessageAnswer scoped(answer(carryOn ? QMessageBox::Ok : QMessageBox::Cancel, &seen));
        bench.clickOk();
    }
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.title, QStringLiteral("Kelvaro / Setup"));
    QCOMPARE(seen.text, QStringLiteral("Setup of power plans is incomplete."));
    QCOMPARE(seen.informative, informative);
    QCOMPARE(seen.buttons, QStringList({ "&Continue", "Cancel" }));
    QVERIFY(seen.pictures);
    // Nothing reaches the state either way.
    QCOMPARE(bench.state.refreshSeconds, std::uint16_t(60));
    for (int level = 0; level < 4; ++level)
        QCOMPARE(bench.state.profiles[level].guid, before[level].guid);

    // Cancelling the warning rejects the whole dialog, not just the warning. The icon choice
    // returns to Modern with pictures, undoing the preview of Classic made above.
    if (!carryOn) {
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(!bench.dialog->isVisible());
        QCOMPARE(bench.icons.theme(), IconTheme::Modern);
        QVERIFY(bench.icons.iconsInButtons());
        return;
    }

    // Back in the form as it was left; completing it makes OK accept.
    QCOMPARE(finished.count(), 0);
    QVERIFY(bench.dialog->isVisible());
    // Empty names appear as N/A in the form, so Green alone reads "Power Saver", "N/A", "N/A",
    // "N/A".
    QStringList kept = profiles;
    for (QString &name : kept)
        name = name.isEmpty() ? QStringLiteral("N/A") : name;
    QCOMPARE(bench.shownSchemes(), kept);
    QVERIFY(bench.child<QRadioButton>("radioButton3")->isChecked());
    QCOMPARE(bench.child<QComboBox>("comboBox5")->currentIndex(), 1);
    QCOMPARE(bench.icons.theme(), IconTheme::Classic);

    // These two choices complete either setup: the first supplies the missing Green, the second a
    // further level beside it.
    bench.choose(Level::Green, QStringLiteral("quiet"));
    bench.choose(Level::Orange, QStringLiteral("R&D"));
    bench.clickOk();
    QCOMPARE(seen.shown, 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    // The refresh interval of 10 stored below comes from the button clicked before the warning, so
    // an edit made earlier survives going back to the form.
    QCOMPARE(bench.state.profiles[Level::Green].guid, guidOf(QStringLiteral("quiet")));
    QCOMPARE(bench.state.profiles[Level::Orange].name, QStringLiteral("R&D"));
    QCOMPARE(bench.state.refreshSeconds, std::uint16_t(10));
    QCOMPARE(bench.icons.theme(), IconTheme::Classic);
}

// Each way out must end in the same rejection, including those that never touch the Cancel button.
void TestSysSetup::rejectionRestoresTheIconChoice_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("closing the window") << "close";
    QTest::newRow("Cancel in the warning") << "warning";
}

void TestSysSetup::rejectionRestoresTheIconChoice()
{
    QFETCH(QString, how);

    SetupBench bench;
    // Differs from the 10 seconds that Fast would store, so a leaked edit would show up at the
    // end.
    bench.state.refreshSeconds = 300;
    const ProfileTable before = bench.state.profiles;
    SysSetup *dialog = bench.open();
    QSignalSpy finished(dialog, &QDialog::finished);

    // OFF takes the pictures off OK and Cancel at once.
    bench.child<QComboBox>("comboBox5")->setCurrentIndex(3);
    QVERIFY(!bench.okCancelHavePictures());
    // With the pictures gone, the icon size must be back at the style's own value. The
    // multiplication turns that single number into a square: a metric of 16 gives 16 by 16.
    QCOMPARE(bench.child<QPushButton>("okButton")->iconSize(),
        dialog->style()->pixelMetric(QStyle::PM_ButtonIconSize) * QSize(1, 1));
    QVERIFY(!bench.icons.iconsInButtons());
    bench.child<QRadioButton>("radioButton3")->click();
    bench.choose(Level::Red, QStringLiteral("quiet"));

    Warning seen;
    if (how == QLatin1String("cancel")) {
        bench.child<QPushButton>("cancelButton")->click();
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        dialog->close();
    } else {
        // Without a scheme for Green the setup is incomplete, so OK raises the warning, and
        // answering that with Cancel must reject the dialog like the other ways.
        bench.choose(Level::Green, QStringLiteral("N/A"));
        ScopedMessageAnswer scoped(answer(QMessageBox::Cancel, &seen));
        bench.clickOk();
        // The warning still followed the previewed choice.
        QCOMPARE(seen.shown, 1);
        QVERIFY(!seen.pictures);
    }

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(bench.icons.theme(), IconTheme::Modern);
    QVERIFY(bench.icons.iconsInButtons());
    QCOMPARE(bench.state.refreshSeconds, std::uint16_t(300));
    // The scheme picked for Red, and the N/A for Green in the warning case, must not have reached
    // the state.
    for (int level = 0; level < 4; ++level) {
        QCOMPARE(bench.state.profiles[level].guid, before[level].guid);
        QCOMPARE(bench.state.profiles[level].name, before[level].name);
    }
}

void TestSysSetup::german()
{
    // Declared before the bench and so destroyed after it, which keeps the owner of the
    // translators alive as long as the dialog.
    QObject owner;
    installTranslators(QStringLiteral("de_DE"), &owner);
    SetupBench bench;
    // Green is left empty on purpose: it shows the translated N/A entry and makes OK raise the
    // warning whose texts are checked below.
    bench.setProfiles({ "", "Balanced" });
    SysSetup *dialog = bench.open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Kelvaro / Einstellungen"));
    QCOMPARE(bench.levelBox(Level::Green)->currentText(), QStringLiteral("nicht benutzt"));
    QCOMPARE(bench.child<QGroupBox>("groupBox4")->title(),
        QStringLiteral("&Zuordnung der Energiesparpläne"));

    Warning seen;
    // Destroyed before the record it fills, because it is declared after it.
    ScopedMessageAnswer scoped(answer(QMessageBox::Ok, &seen));
    bench.clickOk();
    QCOMPARE(seen.title, QStringLiteral("Kelvaro / Einstellungen"));
    QCOMPARE(seen.text, QStringLiteral("Die Energiesparplaneinstellungen sind unvollständig."));
    QCOMPARE(seen.informative, QStringLiteral("Der STANDARD Energiesparplan ist Pflicht."));
    QCOMPARE(seen.buttons, QStringList({ "&Weiter", "Abbrechen" }));
}

void TestSysSetup::fromTheMainWindow_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// The main window's Setup button through runSetupDialog: what reaches kelvo.ini, now and at
// the next save.
void TestSysSetup::fromTheMainWindow()
{
    QFETCH(bool, accept);

    MainWindowBench bench;
    bench.writeIni({});
    // Runs later, when the Setup button is clicked, and captures by reference, so it uses the
    // window and state as they are at that moment.
    bench.dialogs.setupAnswer = [&] {
        return runSetupDialog(bench.window.get(), bench.state, *bench.icons, bench.platform);
    };
    bench.open();

    // Proves that the dialog really appeared. Without it the Cancel row could pass with no dialog
    // at all, since it expects nothing to change.
    bool driven = false;
    // Queued before the click, because the click does not return while the modal dialog is open.
    // The timer fires inside the dialog's own event loop and plays the user there.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<SysSetup *>(QApplication::activeModalWidget());
        // If some other modal window came up, it is closed so that the click can return and the
        // test fails instead of hanging.
        if (!dialog) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        driven = true;
        auto box = [dialog](const char *name) {
            return dialog->findChild<QComboBox *>(QLatin1String(name));
        };
        // "Scheme 2" is the scheme with the id kBlue, which is why the first profile is expected
        // to change from kGreen to kBlue after OK.
        box("comboBox1")->setCurrentIndex(box("comboBox1")->findText(QStringLiteral("Scheme 2")));
        // Entry 0 is N/A, so OK clears the profile for Red. The setup stays complete through the
        // levels in between, and no warning interrupts the test.
        box("comboBox4")->setCurrentIndex(0);
        box("comboBox5")->setCurrentIndex(1);
        dialog->findChild<QRadioButton *>(QStringLiteral("radioButton3"))->click();
        dialog
            ->findChild<QPushButton *>(
                accept ? QStringLiteral("okButton") : QStringLiteral("cancelButton"))
            ->click();
    });
    bench.button("setupButton")->click();
    QVERIFY(driven);

    // A later save (an added application) writes whatever the provider holds then.
    bench.dialogs.add = [](QString *name) {
        *name = QStringLiteral("game.exe");
        return true;
    };
    // Adding an application makes the window save. After Cancel the provider must be back at
    // Modern by now, or the previewed Classic would reach the file here.
    bench.button("addButton")->click();
    QCOMPARE(bench.storedNames(), QStringList { "game.exe" });

    QCOMPARE(bench.stored(QStringLiteral("Refresh")).toInt(), accept ? 10 : 60);
    QCOMPARE(bench.stored(QStringLiteral("GUI/Style")).toString(),
        accept ? QStringLiteral("Classic") : QStringLiteral("Modern"));
    QCOMPARE(bench.stored(QStringLiteral("GUI/Icons")).toString(), QStringLiteral("yes"));
    // Listed from Green to Red. After OK the first and last entries change, while the two in the
    // middle keep their schemes in both rows.
    const QString profiles[] = { accept ? kBlue : kGreen, kBlue, kRed, accept ? QString() : kRed };
    // The array in the file counts from 1, hence i + 1. Comparing as QUuid ignores differences in
    // how the ids are spelled.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(QUuid(bench.stored(QStringLiteral("Profiles/%1/uuid").arg(i + 1)).toString()),
            QUuid(profiles[i]));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSysSetup)
#include "tst_syssetup.moc"
