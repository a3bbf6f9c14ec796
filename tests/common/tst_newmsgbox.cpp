/*
 * Checks the layout of NewMsgBox at the display scale of the run: button sizes, text width and
 * margins. The scale is fixed for the whole process, so initTestCase() picks one row of expected
 * pixel values and the slots compare against it. In the slots that go through showMessage(), a
 * MsgBoxClicker is armed first; it inspects the open box, copies the measurements into local
 * variables and clicks a button. The values are compared after the call, when the box is done. The
 * margin slot shows a box of its own, because it has to resize it.
 */
#include "msgboxclicker.h"
#include "newmsgbox.h"
#include "showmessage.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace {

// What the user sees at each scale: button minimum width and height, outer margin.
struct Expected
{
    int width, height, margin;
};

// The values are those for 100 percent times the scale, with fractions cut: at 125, 75 becomes 93
// and 12 becomes 15. Written out as numbers, they do not depend on the scaling code under test. An
// unknown scale gives -1, which no real size matches.
Expected expectedAt(int scale)
{
    switch (scale) {
    case 100:
        return { 75, 25, 12 };
    case 125:
        return { 93, 31, 15 };
    case 150:
        return { 112, 37, 18 };
    case 200:
        return { 150, 50, 24 };
    default:
        return { -1, -1, -1 };
    }
}

QList<QAbstractButton *> boxButtons(NewMsgBox *box)
{
    return box->findChildren<QAbstractButton *>();
}

} // namespace

class TestNewMsgBox : public QObject
{
    Q_OBJECT

private:
    Expected m_expected;

private Q_SLOTS:
    // A failure here makes Qt Test skip the other slots, so none of them runs with m_expected
    // unset.
    void initTestCase()
    {
        QVERIFY2(testScale() > 0, "run at 96, 120, 144 or 192 dpi");
        m_expected = expectedAt(testScale());
    }

    void buttonsHaveTheScaledMinimumSize()
    {
        MsgBoxClicker clicker;
        QList<QSize> minimums, sizes;
        int widestHint = 0;
        bool allInside = true;
        // Must be armed before showMessage(), which returns only once the box has been answered. A
        // failed QCOMPARE inside the lambda leaves just the lambda, but still marks the test as
        // failed.
        clicker.arm(QMessageBox::Yes, [&](NewMsgBox *box) {
            QCOMPARE(box->displayScale(), testScale());
            for (QAbstractButton *button : boxButtons(box)) {
                widestHint = qMax(widestHint, button->sizeHint().width());
                minimums << button->minimumSize();
                sizes << button->size();
                // The position is mapped to the box first, because a button's own coordinates are
                // relative to its direct parent.
                allInside &= box->rect().contains(
                    QRect(button->mapTo(box, QPoint(0, 0)), button->size()));
            }
        });
        QCOMPARE(showMessage(MessageOrigin(), QMessageBox::Question, QStringLiteral("Exit?")),
            int(QMessageBox::Yes));
        QVERIFY2(clicker.error().isEmpty(), qPrintable(clicker.error()));
        QCOMPARE(minimums.size(), 2);
        // The style may ask for more than the minimum ("OK" is 80 wide in Fusion at 96 dpi).
        const int width = qMax(m_expected.width, widestHint);
        for (int i = 0; i < minimums.size(); ++i) {
            // All buttons share one minimum width: the scaled minimum or the widest size hint,
            // whichever is larger. With a hint of 80 at 100 percent both get 80, not 75.
            QCOMPARE(minimums[i], QSize(width, m_expected.height));
            QVERIFY(sizes[i].width() >= m_expected.width);
            QVERIFY(sizes[i].height() >= m_expected.height);
        }
        QVERIFY2(allInside, "a button lies outside the box");
    }

    // A long text on Yes must widen No as well, so both minimum widths equal the hint of Yes.
    void wideTextWidensEveryButton()
    {
        MsgBoxClicker clicker;
        int yesHint = 0;
        QList<int> widths;
        clicker.arm(QMessageBox::No, [&](NewMsgBox *box) {
            yesHint = box->button(QMessageBox::Yes)->sizeHint().width();
            for (QAbstractButton *button : boxButtons(box))
                widths << button->minimumWidth();
        });
        showMessage(MessageOrigin(), QMessageBox::Question, QStringLiteral("A newer version?"),
            QString(), QStringLiteral("Download and install the newer version now"));
        QVERIFY2(clicker.error().isEmpty(), qPrintable(clicker.error()));
        // Without this the test would prove nothing, since a short text would leave both buttons
        // at the scaled minimum.
        QVERIFY(yesHint > m_expected.width);
        QCOMPARE(widths, QList<int>({ yesHint, yesHint }));
    }

    // Hand-broken informative lines keep their width up to half the screen; overlong text wraps.
    void informativeLinesKeepTheirWidth_data()
    {
        QTest::addColumn<QString>("informative");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("two short lines") << QStringLiteral(
            "The DEFAULT power plan must be defined\nas well as at least "
            "ONE of the other plans.") << false;
        // The sentence repeated twelve times is one line of 396 characters.
        QTest::newRow("overlong line")
            << QStringLiteral("Power plans will not be managed. ").repeated(12) << true;
    }
    void informativeLinesKeepTheirWidth()
    {
        QFETCH(QString, informative);
        QFETCH(bool, wrapped);
        MsgBoxClicker clicker;
        int labelWidth = 0, natural = 0, boxWidth = 0, screenWidth = 0;
        clicker.arm(QMessageBox::Ok, [&](NewMsgBox *box) {
            // Qt's message box gives its informative label this object name; there is no accessor
            // for it.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            QVERIFY(label);
            labelWidth = label->contentsRect().width();
            // The natural width is that of the longest line at the label's own font, measured
            // without any wrapping.
            for (const QString &line : informative.split(QLatin1Char('\n')))
                natural = qMax(natural, label->fontMetrics().horizontalAdvance(line));
            boxWidth = box->width();
            screenWidth = box->screen()->availableGeometry().width();
        });
        showMessage(MessageOrigin(), QMessageBox::Warning,
            QStringLiteral("Setup of power plans is incomplete."), informative);
        QVERIFY2(clicker.error().isEmpty(), qPrintable(clicker.error()));
        if (wrapped) {
            // Wrapped text has a label narrower than its single line, and the box still fits on
            // the screen.
            QVERIFY(labelWidth < natural);
            QVERIFY(boxWidth < screenWidth);
        } else {
            // Up to half the screen: the offscreen screen is only 800 pixels wide.
            const int expected = qMin(natural, screenWidth / 2);
            QVERIFY2(labelWidth >= expected,
                qPrintable(QStringLiteral("%1 < %2").arg(labelWidth).arg(expected)));
        }
    }

    // Outer margin and the gap above the button row, scaled once however often the box resizes.
    void marginsAreScaledOnce()
    {
        NewMsgBox box(nullptr);
        box.setText(QStringLiteral("Setup of power plans is incomplete."));
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        // Runs once after showing and again after every resize. The margin is compared exactly, so
        // scaling twice would be caught: at 125 percent 12 becomes 15, and a second pass would
        // make it 18.
        const auto check = [&] {
            auto *grid = qobject_cast<QGridLayout *>(box.layout());
            QVERIFY(grid);
            const int m = m_expected.margin;
            QCOMPARE(grid->contentsMargins(), QMargins(m, m, m, m));
            auto *buttonBox = box.findChild<QDialogButtonBox *>();
            QVERIFY(buttonBox);
            QCOMPARE(buttonBox->contentsMargins().top(), m);
            // What the user sees: the button row stands at least the margin below the text.
            auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            const int textBottom = label->mapTo(&box, QPoint(0, label->height())).y();
            const int buttonTop = box.button(QMessageBox::Ok)->mapTo(&box, QPoint(0, 0)).y();
            QVERIFY2(buttonTop - textBottom >= m,
                qPrintable(QStringLiteral("gap %1").arg(buttonTop - textBottom)));
        };
        check();
        for (int i = 1; i <= 3; ++i) {
            // Each step grows more than the one before, by 40, 80 and 120 pixels in width. The
            // events are processed before the next check, so that the layout has reacted.
            box.resize(box.width() + 40 * i, box.height() + 20 * i);
            QCoreApplication::processEvents();
            check();
        }
    }
};

QTEST_MAIN(TestNewMsgBox)
#include "tst_newmsgbox.moc"
