// The Edit Application dialog: the levels under their scheme names, the modes, and the answer.

#include "editapp.h"
#include "iconprovider.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Scheme names by level (Green, Blue, Orange, Red); empty: the level has none.
ProfileTable profilesNamed(const QStringList &names)
{
    ProfileTable profiles;
    for (int level = 0; level < 4; ++level) {
        // QStringList::value() gives an empty string past the end, so a list may be shorter than
        // four: { "Balanced", "", "Quiet" } leaves Blue and also Red without a scheme. Such a
        // level keeps its default entry.
        if (!names.value(level).isEmpty())
            profiles[level] = { QUuid::createUuid(), names.value(level) };
    }
    return profiles;
}

// A radio button as the user reads it: its text, "(off)" when it cannot be chosen, "*" when
// it is checked.
QString seen(const QRadioButton *button)
{
    QString text = button->text();
    if (!button->isEnabled())
        text += QStringLiteral(" (off)");
    // The order of the two suffixes is part of the expected texts: a checked button that is
    // disabled reads "Blue (off) *".
    if (button->isChecked())
        text += QStringLiteral(" *");
    return text;
}

// The numbers run against the levels: button 1 is Red (level 3) and button 4 is Green (level 0).
// Buttons 5 and 6 are the modes, always and foreground only. The number must be one the dialog
// has, since findChild() gives null for another and the callers use the result at once.
QRadioButton *radio(const QDialog &dialog, int number)
{
    return dialog.findChild<QRadioButton *>(QStringLiteral("radioButton_%1").arg(number));
}

} // namespace

// Qt Test runs a test once for each row of the _data slot of the same name. A row gets a new owner
// and dialog, so no answer carries over to the next.
class TestEditApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
    void namesShownAsWritten_data();
    void namesShownAsWritten();
    void lookAndPictures_data();
    void lookAndPictures();

private:
    // One provider serves the whole class, so a setting made in one row outlasts it. That is why
    // lookAndPictures() sets the icon choice itself in both of its rows.
    IconProvider m_icons { QOperatingSystemVersion::Windows10, QIcon() };
};

void TestEditApp::choice_data()
{
    QTest::addColumn<QStringList>("schemes"); // by level: Green, Blue, Orange, Red
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("user"); // ok, cancel, escape, or the radio button clicked, then OK
    QTest::addColumn<QStringList>("levels"); // Red to Green, as seen
    QTest::addColumn<QString>("mode"); // the checked mode button
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<bool>("newAlways");

    // Indexed by level, whereas the expected texts follow the buttons from Red down; allLevels is
    // therefore this list reversed.
    const QStringList all = { "Power Saver", "Balanced", "Quiet", "Performance" };
    const QStringList greenAndRed = { "Balanced", "", "", "Performance" };
    const QStringList allLevels = { "Performance", "Quiet", "Balanced", "Power Saver" };
    QTest::newRow("schemes for Green and Red only")
        << greenAndRed << 3 << true << "ok"
        << QStringList { "Performance *", "Orange (off)", "Blue (off)", "Balanced" }
        << "radioButton_5" << int(QDialog::Accepted) << 3 << true;
    QTest::newRow("Orange, foreground: OK returns them")
        << all << 2 << false << "ok"
        << QStringList { "Performance", "Quiet *", "Balanced", "Power Saver" } << "radioButton_6"
        << int(QDialog::Accepted) << 2 << false;
    // Level 1 is Blue, whose button is disabled here. OK has to hand back 1 all the same and not
    // slip to a level that has a scheme.
    QTest::newRow("level without scheme stays checked and is returned")
        << greenAndRed << 1 << false << "ok"
        << QStringList { "Performance", "Orange (off)", "Blue (off) *", "Balanced" }
        << "radioButton_6" << int(QDialog::Accepted) << 1 << false;
    // 7 lies outside 0 to 3, so button 4 is checked and OK returns 0, not the 7 passed in.
    QTest::newRow("unknown level shows Green")
        << all << 7 << true << "ok"
        << QStringList { "Performance", "Quiet", "Balanced", "Power Saver *" } << "radioButton_5"
        << int(QDialog::Accepted) << 0 << true;
    QTest::newRow("user picks Red and foreground")
        << all << 0 << true << "radioButton_1,radioButton_6"
        << QStringList { "Performance *", "Quiet", "Balanced", "Power Saver" } << "radioButton_6"
        << int(QDialog::Accepted) << 3 << false;
    QTest::newRow("user picks Green and always")
        << all << 3 << false << "radioButton_4,radioButton_5"
        << QStringList { "Performance", "Quiet", "Balanced", "Power Saver *" } << "radioButton_5"
        << int(QDialog::Accepted) << 0 << true;
    // A rejected dialog answers 255 and true, not the 2 and false it was opened with. The test
    // does not read the levels and mode columns on this path, so their cells only fill the row.
    QTest::newRow("Cancel") << all << 2 << false << "cancel" << allLevels << ""
                            << int(QDialog::Rejected) << 255 << true;
    QTest::newRow("Escape") << all << 2 << false << "escape" << allLevels << ""
                            << int(QDialog::Rejected) << 255 << true;
}

void TestEditApp::choice()
{
    QFETCH(QStringList, schemes);
    QFETCH(int, level);
    QFETCH(bool, always);
    QFETCH(QString, user);
    QFETCH(QStringList, levels);
    QFETCH(QString, mode);
    QFETCH(int, result);
    QFETCH(int, newLevel);
    QFETCH(bool, newAlways);

    QWidget owner;
    // Declared after owner, so it is destroyed first; a parent that went first would delete a
    // child living on the stack.
    EditApp dialog(
        &owner, m_icons, profilesNamed(schemes), QStringLiteral("game.exe"), level, always);
    dialog.show();
    // The clicks below need a window that is laid out: one of them takes its position from the
    // button's height.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"));
    if (user == QLatin1String("cancel")) {
        QTest::mouseClick(cancel, Qt::LeftButton);
    } else if (user == QLatin1String("escape")) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        if (user != QLatin1String("ok")) {
            // The buttons are clicked in the order named, as in "radioButton_1,radioButton_6":
            // first the level, then the mode.
            for (const QString &name : user.split(QLatin1Char(','))) {
                auto *button = dialog.findChild<QRadioButton *>(name);
                // A radio button reacts only on its indicator and text, not on blank space to the
                // right of them. The centre of a wide button could miss both, so the click goes
                // near the left edge.
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            }
        }
        // Read after the user's clicks and before OK, while the dialog is still open.
        QStringList shown;
        for (int number = 1; number <= 4; ++number)
            shown << seen(radio(dialog, number));
        QCOMPARE(shown, levels);
        // The last digit of the name is the button number: "radioButton_5" gives 5.
        QVERIFY(radio(dialog, mode.right(1).toInt())->isChecked());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // Holds for all three ways out: OK, Cancel and Escape each close the dialog.
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(int(dialog.level()), newLevel);
    QCOMPARE(dialog.alwaysActive(), newAlways);
}

void TestEditApp::namesShownAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("markup") << "<h1>x";
    QTest::newRow("ampersand") << "a&b";
    // Read as rich text, this name would lose its leading blanks and show "&" for "&amp;".
    QTest::newRow("entity and blanks") << "  &amp; b.exe";
}

// Program and scheme names are anybody's choice: no markup, no shortcut, no lost character.
void TestEditApp::namesShownAsWritten()
{
    QFETCH(QString, name);
    QWidget owner;
    // The name stands in three places: as the program, as Green's scheme and as Red's. Blue and
    // Orange have none, so only buttons 1 and 4 are looked at below.
    EditApp dialog(&owner, m_icons, profilesNamed({ name, "", "", name }), name, 0, true);

    auto *label = dialog.findChild<QLabel *>(QStringLiteral("appName"));
    QCOMPARE(label->text(), name);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // A label treats "&" as a shortcut mark only when it has a buddy; without one "a&b" shows as
    // it is.
    QVERIFY(!label->buddy());
    for (int number : { 1, 4 }) {
        QRadioButton *button = radio(dialog, number);
        // A button turns "&&" into one "&" and takes no shortcut from it.
        QCOMPARE(button->text().replace(QStringLiteral("&&"), QStringLiteral("&")), name);
        // A name passed on unescaped would fail here: "a&b" yields Alt+B, while "a&&b" yields
        // nothing.
        QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
    }
}

void TestEditApp::lookAndPictures_data()
{
    QTest::addColumn<bool>("iconsInButtons");
    QTest::newRow("icons on") << true;
    QTest::newRow("icons off") << false;
}

void TestEditApp::lookAndPictures()
{
    QFETCH(bool, iconsInButtons);
    m_icons.setIconsInButtons(iconsInButtons);
    QWidget owner;
    // A font the dialog would hardly have by default, so that finding it again shows it came from
    // the owner.
    QFont ownerFont(QStringLiteral("DejaVu Serif"), 11);
    owner.setFont(ownerFont);
    // Green and Orange get a scheme, Blue and Red do not. Buttons 2 and 4 are thus enabled and 1
    // and 3 disabled, which takes the loop below through both cases.
    EditApp dialog(&owner, m_icons, profilesNamed({ "Balanced", "", "Quiet" }),
        QStringLiteral("game.exe"), 0, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kelvaro / Edit Application"));
    QCOMPARE(dialog.font(), ownerFont);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("appName"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().family(), ownerFont.family());
    // Bold in the owner's font; the level's colour while it can be chosen, greyed otherwise.
    const QColor colours[]
        = { QColor(220, 0, 0), QColor(255, 128, 0), QColor(0, 0, 255), QColor(0, 192, 0) };
    for (int number = 1; number <= 4; ++number) {
        QRadioButton *button = radio(dialog, number);
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().family(), ownerFont.family());
        QCOMPARE(button->font().pointSize(), 11);
        const QPalette::ColorGroup group
            = button->isEnabled() ? QPalette::Active : QPalette::Disabled;
        // Compares two yes-or-no answers: an enabled button must have its level's colour, and a
        // disabled one must not. For button 1, without a scheme here, both sides have to be false.
        QCOMPARE(button->palette().color(group, QPalette::WindowText) == colours[number - 1],
            button->isEnabled());
    }

    // The mode pictures show whatever the icon choice says; OK and Cancel follow it.
    const QSize iconSize = dialog.buttonIconSize();
    for (const char *name : { "icon1", "icon2" })
        QCOMPARE(dialog.findChild<QLabel *>(QLatin1String(name))->pixmap().size(), iconSize);
    for (const char *name : { "okButton", "cancelButton" }) {
        auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
        QCOMPARE(!button->icon().isNull(), iconsInButtons);
    }
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"));
    // With equal minimum sizes, the width check on OK below covers Cancel as well.
    QCOMPARE(ok->minimumSize(), cancel->minimumSize());
    QVERIFY(ok->minimumWidth() >= dialog.scaled(75));
    QVERIFY(ok->isDefault());
    // Fixed size: the window is exactly as large as its contents.
    QCOMPARE(dialog.size(), dialog.layout()->sizeHint());
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestEditApp)
#include "tst_editapp.moc"
