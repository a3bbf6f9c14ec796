/*
 * Checks the rule that turns a dpi value into a display scale in percent, and the arithmetic that
 * applies such a scale to a pixel length. Both are fed from tables, and a last slot compares the
 * scale read from the screen with testScale(), the one expected for this run.
 */
#include "displayscale.h"
#include "msgboxclicker.h"

#include <QTest>

class TestDisplayScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of each threshold: 119 dpi still gives 100, 120 gives 125. The
    // rows 72 and 288 check that the scale does not leave 100 to 200.
    void scaleForDpi_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("scale");
        QTest::newRow("72") << 72 << 100;
        QTest::newRow("96") << 96 << 100;
        QTest::newRow("119") << 119 << 100;
        QTest::newRow("120") << 120 << 125;
        QTest::newRow("143") << 143 << 125;
        QTest::newRow("144") << 144 << 150;
        QTest::newRow("191") << 191 << 150;
        QTest::newRow("192") << 192 << 200;
        QTest::newRow("288") << 288 << 200;
    }
    void scaleForDpi()
    {
        QFETCH(int, dpi);
        QFETCH(int, scale);
        QCOMPARE(displayScaleForDpi(dpi), scale);
    }

    // Fractions are cut, not rounded: 75 at 125 is 93.75 and must give 93.
    void scaledValues_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("expected");
        QTest::newRow("75 at 100") << 75 << 100 << 75;
        QTest::newRow("75 at 125") << 75 << 125 << 93;
        QTest::newRow("25 at 125") << 25 << 125 << 31;
        QTest::newRow("16 at 125") << 16 << 125 << 20;
        QTest::newRow("75 at 150") << 75 << 150 << 112;
        QTest::newRow("25 at 150") << 25 << 150 << 37;
        QTest::newRow("12 at 150") << 12 << 150 << 18;
        QTest::newRow("16 at 150") << 16 << 150 << 24;
        QTest::newRow("25 at 200") << 25 << 200 << 50;
        QTest::newRow("0 at 200") << 0 << 200 << 0;
    }
    void scaledValues()
    {
        QFETCH(int, value);
        QFETCH(int, scale);
        QFETCH(int, expected);
        QCOMPARE(scaledBy(value, scale), expected);
    }

    // The screen query follows the logical resolution the run was started with.
    void screenScaleFollowsLogicalDpi() { QCOMPARE(screenDisplayScale(), testScale()); }
};

QTEST_MAIN(TestDisplayScale)
#include "tst_displayscale.moc"
