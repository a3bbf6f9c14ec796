/*
 * Checks the dialog base class at the display scale the test was started with: window flags,
 * scaled lengths, equal button sizes and the scaling of a layout. One run covers one scale, which
 * testScale reports in percent. Simple lengths are compared with a written table, layout values
 * with the small helper s. The layout tests show the dialog for real, because scaling is tied to
 * its first resize.
 */
#include "msgboxclicker.h"
#include "windialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Expected scaled lengths at the run's scale, written out rather than computed.
struct Sizes
{
    // Named after the unscaled length: 75 and 25 are the least width and height of a button, 16
    // the side of its icon.
    int w75, h25, icon16;
};

// Fractions are dropped, not rounded: 75 at 125 % is 93.75 and gives 93, 25 at 150 % is 37.5 and
// gives 37. An unknown scale gives -1, which no real length matches.
Sizes sizesAt(int scale)
{
    switch (scale) {
    case 100:
        return { 75, 25, 16 };
    case 125:
        return { 93, 31, 20 };
    case 150:
        return { 112, 37, 24 };
    case 200:
        return { 150, 50, 32 };
    default:
        return { -1, -1, -1 };
    }
}

// Multiplies before dividing, so only the final fraction is lost: 6 at 125 % is 750 / 100 = 7.
// Dividing the scale first would leave 6.
int s(int value) { return value * testScale() / 100; }

} // namespace

class TestWinDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before the other slots and skips them all if it fails, so an unsupported
    // scale gives one clear message.
    void initTestCase() { QVERIFY2(testScale() > 0, "run at 96, 120, 144 or 192 dpi"); }

    void topLevelWindow()
    {
        WinDialog dialog(nullptr, false);
        const Qt::WindowFlags flags = dialog.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(dialog.testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(dialog.displayScale(), testScale());
        // Nothing has been shown or resized yet, so the layout still counts as unscaled.
        QVERIFY(!dialog.layoutScaled());
    }

    void childDialog()
    {
        WinDialog parent(nullptr, false);
        // Must be declared after its parent: it is then destroyed first and leaves the parent's
        // child list, so the parent does not try to delete an object on the stack. The buttons in
        // equalizeButtons rely on the same order.
        WinDialog dialog(&parent, true);
        QVERIFY(dialog.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!dialog.testAttribute(Qt::WA_QuitOnClose));
    }

    void scaledLengths()
    {
        const Sizes expected = sizesAt(testScale());
        WinDialog dialog(nullptr, true);
        QCOMPARE(dialog.scaled(75), expected.w75);
        QCOMPARE(dialog.scaled(25), expected.h25);
        QCOMPARE(dialog.buttonIconSize(), QSize(expected.icon16, expected.icon16));
    }

    void equalizeButtons()
    {
        const Sizes expected = sizesAt(testScale());
        WinDialog dialog(nullptr, true);
        QPushButton ok(QStringLiteral("OK"), &dialog);
        QPushButton cancel(QStringLiteral("Cancel"), &dialog);
        // The style may ask for more than the minimum ("OK" is 80 wide in Fusion at 96 dpi).
        const int width
            = qMax(expected.w75, qMax(ok.sizeHint().width(), cancel.sizeHint().width()));
        // The common width is the largest of the scaled 75 and the buttons' own hints. The height
        // is the scaled 25 whatever the hints say.
        QCOMPARE(dialog.equalizeButtons({ &ok, &cancel }), width);
        QCOMPARE(ok.minimumSize(), QSize(width, expected.h25));
        QCOMPARE(cancel.minimumSize(), QSize(width, expected.h25));

        QPushButton wide(QStringLiteral("&Active Applications Check and more"), &dialog);
        const int hint = wide.sizeHint().width();
        // Makes sure the text really is wider than the scaled minimum, so that the next call has
        // to take its width from the hint.
        QVERIFY(hint > expected.w75);
        QCOMPARE(dialog.equalizeButtons({ &ok, &wide }), hint);
        // The second call replaces the minimum width that the first one gave this button.
        QCOMPARE(ok.minimumSize(), QSize(hint, expected.h25));
        QCOMPARE(wide.minimumSize(), QSize(hint, expected.h25));
    }

    // The first resize scales margins and spacings of the whole layout tree; later ones don't.
    void layoutIsScaledOnce()
    {
        WinDialog dialog(nullptr, true);
        auto *top = new QVBoxLayout(&dialog);
        top->setContentsMargins(12, 12, 12, 12);
        top->setSpacing(6);
        auto *label = new QLabel(QStringLiteral("Level"));
        label->setContentsMargins(4, 2, 4, 2);
        top->addWidget(label);
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 8, 0, 8);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(4);
        // The grid has no parent yet, so the buttons have none either. They become the dialog's
        // children when the grid is added to the top layout, which also takes over the grid, the
        // form and the spacer.
        grid->addWidget(new QPushButton(QStringLiteral("OK")), 0, 0);
        grid->addWidget(new QPushButton(QStringLiteral("Cancel")), 0, 1);
        top->addLayout(grid);
        auto *form = new QFormLayout;
        form->setContentsMargins(9, 9, 9, 9);
        form->setHorizontalSpacing(20);
        form->setVerticalSpacing(6);
        form->addRow(QStringLiteral("Name"), new QLineEdit);
        top->addLayout(form);
        auto *spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        top->addItem(spacer);

        // Showing the dialog brings the first resize event, and with it the scaling.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.layoutScaled());

        // A failed QCOMPARE leaves only this lambda, not the test, but the failure is still
        // recorded.
        const auto check = [&] {
            QCOMPARE(top->contentsMargins(), QMargins(s(12), s(12), s(12), s(12)));
            QCOMPARE(top->spacing(), s(6));
            QCOMPARE(label->contentsMargins(), QMargins(s(4), s(2), s(4), s(2)));
            QCOMPARE(grid->contentsMargins(), QMargins(0, s(8), 0, s(8)));
            QCOMPARE(grid->horizontalSpacing(), s(10));
            QCOMPARE(grid->verticalSpacing(), s(4));
            QCOMPARE(form->contentsMargins(), QMargins(s(9), s(9), s(9), s(9)));
            QCOMPARE(form->horizontalSpacing(), s(20));
            QCOMPARE(form->verticalSpacing(), s(6));
            // Spacer items are the exception: their size stays at 20 by 40 at each scale.
            QCOMPARE(spacer->sizeHint(), QSize(20, 40));
        };
        check();
        for (int i = 1; i <= 3; ++i) {
            // The steps grow, so each pass is a real change of size and sends a resize event. If
            // one scaled again, at 200 % the margin of 12, now 24, would become 48.
            dialog.resize(dialog.width() + 30 * i, dialog.height() + 10 * i);
            QCoreApplication::processEvents();
            check();
        }
    }

    void noLayoutIsHarmless()
    {
        WinDialog dialog(nullptr, true);
        dialog.scaleLayout(nullptr);
        dialog.resize(200, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The flag is set although there was no layout to scale.
        QVERIFY(dialog.layoutScaled());
    }
};

QTEST_MAIN(TestWinDialog)
#include "tst_windialog.moc"
