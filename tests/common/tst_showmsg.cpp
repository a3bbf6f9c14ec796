/*
 * Checks showMessage(): which buttons, texts and icons a message box gets for its severity, and
 * what the caller gets back. Two tools stand in for the user. MsgBoxClicker lets the box open and
 * clicks a real button, while ScopedMessageAnswer receives the finished but still hidden box and
 * supplies the result itself. Either must be in place before the call, as showMessage() returns
 * only with an answer. IconWindow overrides the two icon hooks of WinDialog and records how they
 * are used.
 */
#include "msgboxclicker.h"
#include "showmessage.h"
#include "windialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Codes = QList<int>;

// A window whose message boxes want button icons: one distinct picture per requested code.
class IconWindow : public WinDialog
{
public:
    // The flag decides what showButtonIcons() answers, so one class serves both the test with
    // icons and the one without.
    explicit IconWindow(bool icons)
        : WinDialog(nullptr, false)
        , m_icons(icons)
    {
    }
    bool showButtonIcons() const override
    {
        // Counts the questions, so a test can tell one query per message from one per button.
        ++asked;
        return m_icons;
    }
    QIcon buttonIcon(QMessageBox::StandardButton button) const override
    {
        // Keeps the codes in the order asked; an empty list proves that no picture was requested.
        requested << int(button);
        return iconFor(int(button));
    }
    // A cached picture per key, so the test can tell which one a button shows.
    static QIcon iconFor(int key)
    {
        // The cache outlives the call on purpose: a newly made icon would have a new cache key,
        // and the comparison of keys in buttonIcons() would fail for the same code.
        static QHash<int, QIcon> icons;
        if (!icons.contains(key)) {
            QPixmap pixmap(16, 16);
            // The key is spread over the colour circle, for example 1024 * 37 = 37888, which
            // leaves hue 88.
            pixmap.fill(QColor::fromHsv((key * 37) % 360, 255, 255));
            icons.insert(key, QIcon(pixmap));
        }
        return icons.value(key);
    }

    // Mutable because the overridden functions that fill them are const.
    mutable int asked = 0;
    mutable Codes requested;

private:
    bool m_icons;
};

// Joins the codes into one set, so their order is lost. Order and texts are checked separately.
QMessageBox::StandardButtons flagsOf(const Codes &codes)
{
    QMessageBox::StandardButtons flags;
    for (int code : codes)
        flags |= QMessageBox::StandardButton(code);
    return flags;
}

} // namespace

class TestShowMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The button set by icon, the default button, the texts, and what a click returns.
    void buttonSets_data()
    {
        // Columns: the severity, the three texts passed in, the expected buttons with their texts
        // in the same order, the default button, and the button to click.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("given"); // text1, text2, text3
        QTest::addColumn<Codes>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("click");

        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel,
                  ok = QMessageBox::Ok, retry = QMessageBox::Retry, close = QMessageBox::Close;
        QTest::newRow("question, yes")
            << int(QMessageBox::Question) << QStringList { "", "", "" } << Codes { yes, no }
            << QStringList { "&Yes", "&No" } << yes << yes;
        QTest::newRow("question, no")
            << int(QMessageBox::Question) << QStringList { "", "", "" } << Codes { yes, no }
            << QStringList { "&Yes", "&No" } << yes << no;
        // A third text adds a third button, Cancel for a question and Retry for a warning. With an
        // empty third text there is none.
        QTest::newRow("question, third button")
            << int(QMessageBox::Question) << QStringList { "", "", "Later" }
            << Codes { yes, no, cancel } << QStringList { "&Yes", "&No", "Later" } << yes << cancel;
        QTest::newRow("question, replaced texts")
            << int(QMessageBox::Question) << QStringList { "Delete", "Keep", "" }
            << Codes { yes, no } << QStringList { "Delete", "Keep" } << yes << no;
        // The first button of a warning reads "&Continue", yet its code is Ok, and that is what
        // the caller gets.
        QTest::newRow("warning, continue")
            << int(QMessageBox::Warning) << QStringList { "", "", "" } << Codes { ok, cancel }
            << QStringList { "&Continue", "Cancel" } << ok << ok;
        QTest::newRow("warning, cancel")
            << int(QMessageBox::Warning) << QStringList { "", "", "" } << Codes { ok, cancel }
            << QStringList { "&Continue", "Cancel" } << ok << cancel;
        QTest::newRow("warning, retry")
            << int(QMessageBox::Warning) << QStringList { "", "", "Try again" }
            << Codes { ok, cancel, retry } << QStringList { "&Continue", "Cancel", "Try again" }
            << ok << retry;
        QTest::newRow("warning, replaced texts")
            << int(QMessageBox::Warning) << QStringList { "Go on", "Stop", "" }
            << Codes { ok, cancel } << QStringList { "Go on", "Stop" } << ok << cancel;
        QTest::newRow("information")
            << int(QMessageBox::Information) << QStringList { "", "", "" } << Codes { close }
            << QStringList { "Close" } << close << close;
        // With a single button only the first text counts: the second and third are given here and
        // must not show up anywhere.
        QTest::newRow("information ignores the other texts")
            << int(QMessageBox::Information) << QStringList { "", "Other", "Third" }
            << Codes { close } << QStringList { "Close" } << close << close;
        QTest::newRow("critical, replaced text")
            << int(QMessageBox::Critical) << QStringList { "Dismiss", "", "" } << Codes { close }
            << QStringList { "Dismiss" } << close << close;
    }
    void buttonSets()
    {
        QFETCH(int, icon);
        QFETCH(QStringList, given);
        QFETCH(Codes, buttons);
        QFETCH(QStringList, texts);
        QFETCH(int, defaultButton);
        QFETCH(int, click);

        WinDialog window(nullptr, false);
        MsgBoxClicker clicker;
        QMessageBox::StandardButtons shown;
        QStringList shownTexts;
        // Stays -1 if the box was never inspected. The lambda writes 0 when the box has no default
        // button, so the two cases can be told apart.
        int shownDefault = -1;
        clicker.arm(QMessageBox::StandardButton(click), [&](NewMsgBox *box) {
            shown = box->standardButtons();
            // Asks for the buttons by code, in the order of the table and not as they stand on the
            // screen. A missing button becomes a readable entry, so the comparison fails with a
            // message instead of a null pointer being used.
            for (int code : buttons) {
                QAbstractButton *button = box->button(QMessageBox::StandardButton(code));
                shownTexts << (button ? button->text() : QStringLiteral("<missing>"));
            }
            shownDefault
                = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
        });
        const int result = window.showMessage(QMessageBox::Icon(icon), QStringLiteral("Text"),
            QString(), given[0], given[1], given[2]);
        QVERIFY2(clicker.error().isEmpty(), qPrintable(clicker.error()));
        // Compares the whole set, because an unexpected extra button would not appear in
        // shownTexts.
        QCOMPARE(shown, flagsOf(buttons));
        QCOMPARE(shownTexts, texts);
        QCOMPARE(shownDefault, defaultButton);
        QCOMPARE(result, click);
    }

    // NoIcon and 17, which is no value of the enumeration, must both return 0 without making a
    // box.
    void otherIconShowsNothing()
    {
        WinDialog window(nullptr, false);
        int boxes = 0;
        // Counts the box and then answers Yes. If one were made, both the count and the returned 0
        // would be wrong.
        ScopedMessageAnswer answer([&](NewMsgBox *) { return ++boxes, int(QMessageBox::Yes); });
        QCOMPARE(window.showMessage(QMessageBox::NoIcon, QStringLiteral("Text")), 0);
        QCOMPARE(window.showMessage(QMessageBox::Icon(17), QStringLiteral("Text")), 0);
        QCOMPARE(boxes, 0);
    }

    // The seam gets the finished box, and its answer is the caller's result.
    void answerSeesTheFinishedBox()
    {
        WinDialog window(nullptr, false);
        window.setWindowTitle(QStringLiteral("Kelvaro / Setup"));
        bool checked = false;
        ScopedMessageAnswer answer([&](NewMsgBox *box) {
            checked = true;
            // The checks sit in an inner lambda without a result, because QCOMPARE and QVERIFY
            // leave the function with a plain return. The outer lambda has to return an int, so
            // they would not compile there.
            [&] {
                QCOMPARE(box->windowTitle(), QStringLiteral("Kelvaro / Setup"));
                QCOMPARE(box->parentWidget(), &window);
                QVERIFY(!box->testAttribute(Qt::WA_QuitOnClose));
                QCOMPARE(box->icon(), QMessageBox::Warning);
                QCOMPARE(box->text(), QStringLiteral("Setup of power plans is incomplete."));
                QCOMPARE(
                    box->informativeText(), QStringLiteral("The DEFAULT power plan is mandatory."));
                // The answer is taken before the box is shown, so no window appears on the screen.
                QVERIFY(!box->isVisible());
            }();
            return int(QMessageBox::Cancel);
        });
        QCOMPARE(window.showMessage(QMessageBox::Warning,
                     QStringLiteral("Setup of power plans is incomplete."),
                     QStringLiteral("The DEFAULT power plan is mandatory.")),
            int(QMessageBox::Cancel));
        // Without this the slot could pass its inner checks simply because they never ran.
        QVERIFY(checked);
        QVERIFY(window.findChildren<NewMsgBox *>().isEmpty()); // destroyed after the call
    }

    // Uses the clicker and not ScopedMessageAnswer: isVisible() on the label is true only when the
    // box itself is on the screen.
    void informativeTextOnlyWhenGiven()
    {
        WinDialog window(nullptr, false);
        QList<bool> informativeShown;
        MsgBoxClicker clicker;
        const auto inspect = [&](NewMsgBox *box) {
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            informativeShown << (label && label->isVisible() && !label->text().isEmpty());
        };
        clicker.arm(QMessageBox::Yes, inspect);
        window.showMessage(QMessageBox::Question, QStringLiteral("chrome.exe"));
        // Armed again for the second box. The list then holds one entry per message: false without
        // the second text, true with it.
        clicker.arm(QMessageBox::Yes, inspect);
        window.showMessage(QMessageBox::Question, QStringLiteral("chrome.exe"),
            QStringLiteral("Do you want to delete this application from the list?"));
        QCOMPARE(informativeShown, QList<bool>({ false, true }));
    }

    // Which picture each button asks for, at the window's icon size; asked once per message.
    void buttonIcons_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<Codes>("buttons");
        QTest::addColumn<Codes>("pictures");
        // The pictures follow the buttons one by one. On a warning Ok asks for the picture of
        // Close, while Cancel and Retry ask for their own.
        QTest::newRow("warning") << int(QMessageBox::Warning)
                                 << Codes { QMessageBox::Ok, QMessageBox::Cancel,
                                        QMessageBox::Retry }
                                 << Codes { QMessageBox::Close, QMessageBox::Cancel,
                                        QMessageBox::Retry };
        QTest::newRow("question") << int(QMessageBox::Question)
                                  << Codes { QMessageBox::Yes, QMessageBox::No,
                                         QMessageBox::Cancel }
                                  << Codes { QMessageBox::Yes, QMessageBox::No,
                                         QMessageBox::Cancel };
        QTest::newRow("critical") << int(QMessageBox::Critical) << Codes { QMessageBox::Close }
                                  << Codes { QMessageBox::Close };
    }
    // The window hands out a different icon for each code, so equal cache keys show that every
    // button got the picture meant for it.
    void buttonIcons()
    {
        QFETCH(int, icon);
        QFETCH(Codes, buttons);
        QFETCH(Codes, pictures);
        IconWindow window(true);
        QList<qint64> keys;
        QList<QSize> sizes;
        ScopedMessageAnswer answer([&](NewMsgBox *box) {
            for (int code : buttons) {
                QAbstractButton *button = box->button(QMessageBox::StandardButton(code));
                // A missing button adds 0 and an invalid size, so the lists stay aligned with the
                // table and the comparison fails cleanly.
                keys << (button ? button->icon().cacheKey() : 0);
                sizes << (button ? button->iconSize() : QSize());
            }
            return 0;
        });
        // The third text is there to bring up the third button of a question or warning. The
        // critical box has only Close and ignores it.
        window.showMessage(QMessageBox::Icon(icon), QStringLiteral("Text"), QString(), QString(),
            QString(), QStringLiteral("Third"));
        QList<qint64> expected;
        for (int code : pictures)
            expected << IconWindow::iconFor(code).cacheKey();
        QCOMPARE(keys, expected);
        // Every button must have the window's icon size, not the style's default.
        QCOMPARE(sizes, QList<QSize>(buttons.size(), window.buttonIconSize()));
        // One question covers the whole message, even with three buttons.
        QCOMPARE(window.asked, 1);
    }

    void noButtonIconsWhenTheWindowWantsNone()
    {
        IconWindow window(false);
        // Taken from a throwaway button, since the default size depends on the style in use.
        const QSize qtDefault = QPushButton().iconSize();
        bool plain = false;
        ScopedMessageAnswer answer([&](NewMsgBox *box) {
            // Starts as false outside and turns true only here, so the test fails if the answer is
            // never asked for. After that a single button with an icon or another icon size makes
            // it false for good.
            plain = true;
            for (QAbstractButton *button : box->buttons())
                plain &= button->icon().isNull() && button->iconSize() == qtDefault;
            return 0;
        });
        window.showMessage(QMessageBox::Question, QStringLiteral("Text"), QString(), QString(),
            QString(), QStringLiteral("Third"));
        QVERIFY(plain);
        // It is not enough that the buttons look plain: the window must not even be asked for
        // pictures it does not want.
        QCOMPARE(window.requested, Codes());
        QCOMPARE(window.asked, 1);
    }
};

QTEST_MAIN(TestShowMessage)
#include "tst_showmsg.moc"
