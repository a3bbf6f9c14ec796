/*
 * Checks how a user interface font is picked: from metrics the system reports, from a fixed choice
 * by Windows version, or from one of the two as a switch decides. QtTest runs each _data slot
 * first to build a table, then calls the slot of the same name once per row. The first two pairs
 * test fontFromMessageFont and fixedUiFont on their own. The last pair hands a FakeHostFacts to
 * systemUiFont, so Windows version and message font come from the test, not from the machine it
 * runs on.
 */
#include "fakehostfacts.h"
#include "systemuifont.h"

#include <QFontDatabase>
#include <QOperatingSystemVersion>
#include <QtTest>

class TestSystemUiFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageFont_data();
    void messageFont();
    void fixedFont_data();
    void fixedFont();
    void systemUiFont_data();
    void systemUiFont();
};

void TestSystemUiFont::messageFont_data()
{
    // A row's values must have exactly the column's type, in column order. Hence the L suffix on
    // heights and weights below and the int() around the QFont weights.
    QTest::addColumn<long>("height");
    QTest::addColumn<long>("weight");
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pointSize"); // -1: not set in points
    QTest::addColumn<int>("pixelSize"); // -1: not set in pixels
    QTest::addColumn<int>("qtWeight");
    QTest::addColumn<bool>("isItalic");

    // Sizes: points from a negative height, rounded half up, then truncated.
    QTest::newRow("-12 at 96 dpi")
        << -12L << 400L << 0 << 96 << 9 << -1 << int(QFont::Normal) << false;
    QTest::newRow("-15 at 120 dpi")
        << -15L << 400L << 0 << 120 << 9 << -1 << int(QFont::Normal) << false;
    // 13 * 72 / 96 = 9.75; adding a half gives 10.25, which is cut to 10.
    QTest::newRow("-13 at 96 dpi rounds up")
        << -13L << 400L << 0 << 96 << 10 << -1 << int(QFont::Normal) << false;
    // The other side of the rounding: 11 * 72 / 96 = 8.25, plus a half is 8.75, cut to 8.
    QTest::newRow("-11 at 96 dpi")
        << -11L << 400L << 0 << 96 << 8 << -1 << int(QFont::Normal) << false;
    QTest::newRow("-24 at 192 dpi")
        << -24L << 400L << 0 << 192 << 9 << -1 << int(QFont::Normal) << false;
    // Here the value goes to the pixel size unchanged and dpi plays no part.
    QTest::newRow("positive height is pixels")
        << 16L << 400L << 0 << 96 << -1 << 16 << int(QFont::Normal) << false;
    // With 0 dpi the result is the same as in the first row: 12 * 72 / 96 = 9.
    QTest::newRow("no dpi reckons with 96")
        << -12L << 400L << 0 << 0 << 9 << -1 << int(QFont::Normal) << false;
    // Weights.
    QTest::newRow("550 normal") << -12L << 550L << 0 << 96 << 9 << -1 << int(QFont::Normal)
                                << false;
    // One below 400, where normal begins. The rows that follow sit on both sides of the steps at
    // 700 and 900 in the same way.
    QTest::newRow("399 light") << -12L << 399L << 0 << 96 << 9 << -1 << int(QFont::Light) << false;
    QTest::newRow("0 light") << -12L << 0L << 0 << 96 << 9 << -1 << int(QFont::Light) << false;
    QTest::newRow("600 demibold") << -12L << 600L << 0 << 96 << 9 << -1 << int(QFont::DemiBold)
                                  << false;
    QTest::newRow("699 demibold") << -12L << 699L << 0 << 96 << 9 << -1 << int(QFont::DemiBold)
                                  << false;
    QTest::newRow("700 bold") << -12L << 700L << 0 << 96 << 9 << -1 << int(QFont::Bold) << false;
    QTest::newRow("899 bold") << -12L << 899L << 0 << 96 << 9 << -1 << int(QFont::Bold) << false;
    QTest::newRow("900 black") << -12L << 900L << 0 << 96 << 9 << -1 << int(QFont::Black) << false;
    // The top step has no upper end at 900; larger weights stay black.
    QTest::newRow("1000 black") << -12L << 1000L << 0 << 96 << 9 << -1 << int(QFont::Black)
                                << false;
    // Italic only for exactly 1.
    QTest::newRow("italic 1") << -12L << 400L << 1 << 96 << 9 << -1 << int(QFont::Normal) << true;
    QTest::newRow("italic 255") << -12L << 400L << 255 << 96 << 9 << -1 << int(QFont::Normal)
                                << false;
    QTest::newRow("italic 2") << -12L << 400L << 2 << 96 << 9 << -1 << int(QFont::Normal) << false;
}

void TestSystemUiFont::messageFont()
{
    QFETCH(long, height);
    QFETCH(long, weight);
    QFETCH(int, italic);
    QFETCH(int, dpi);
    QFETCH(int, pointSize);
    QFETCH(int, pixelSize);
    QFETCH(int, qtWeight);
    QFETCH(bool, isItalic);

    MessageFontMetrics metrics;
    metrics.faceName = QStringLiteral("Segoe UI Variable");
    metrics.height = height;
    metrics.weight = weight;
    // The column is an int, the field a single byte. 255 is the largest value that survives the
    // cast; 256 would arrive as 0.
    metrics.italic = static_cast<unsigned char>(italic);
    metrics.dpiY = dpi;
    const QFont font = fontFromMessageFont(metrics);
    QCOMPARE(font.family(), QStringLiteral("Segoe UI Variable"));
    // QFont reports -1 for the unit that was not used to set the size, so this pair of checks also
    // shows which unit was chosen.
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(int(font.weight()), qtWeight);
    QCOMPARE(font.italic(), isItalic);
}

void TestSystemUiFont::fixedFont_data()
{
    QTest::addColumn<QOperatingSystemVersion>("windows");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");

    // XP is version 5.1 and Vista 6.0. The family changes between these two rows, and the size
    // goes from 8 to 9 with it.
    QTest::newRow("XP") << QOperatingSystemVersion(QOperatingSystemVersion::Windows, 5, 1)
                        << "Tahoma" << 8;
    QTest::newRow("Vista") << QOperatingSystemVersion(QOperatingSystemVersion::Windows, 6, 0)
                           << "Segoe UI" << 9;
    QTest::newRow("7") << QOperatingSystemVersion(QOperatingSystemVersion::Windows7) << "Segoe UI"
                       << 9;
    QTest::newRow("10") << QOperatingSystemVersion(QOperatingSystemVersion::Windows10) << "Segoe UI"
                        << 9;
}

void TestSystemUiFont::fixedFont()
{
    QFETCH(QOperatingSystemVersion, windows);
    QFETCH(QString, family);
    QFETCH(int, pointSize);

    const QFont font = fixedUiFont(windows);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
}

void TestSystemUiFont::systemUiFont_data()
{
    QTest::addColumn<bool>("hostHasFont");
    QTest::addColumn<bool>("useSystemFont");
    QTest::addColumn<bool>("windows7");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");

    // Family and size both differ from the fixed font (Noto Sans 10 against Segoe UI 9), so a mix
    // of the two sources would fail.
    QTest::newRow("system font") << true << true << false << "Noto Sans" << 10;
    QTest::newRow("system font refused") << true << false << false << "Segoe UI" << 9;
    QTest::newRow("system says nothing") << false << true << false << "Segoe UI" << 9;
    QTest::newRow("older Windows says nothing") << false << true << true << "Segoe UI" << 9;
}

void TestSystemUiFont::systemUiFont()
{
    QFETCH(bool, hostHasFont);
    QFETCH(bool, useSystemFont);
    QFETCH(bool, windows7);
    FakeHostFacts host;
    host.hasFont = hostHasFont;
    host.font.faceName = QStringLiteral("Noto Sans");
    // 40 * 72 / 288 = 10 points. At 96 dpi the same height would give 30, so the reported dpi must
    // be used.
    host.font.height = -40;
    host.font.dpiY = 288;
    if (windows7)
        host.version = QOperatingSystemVersion::Windows7;

    // The leading :: is needed: inside this class the plain name finds the test slot, which takes
    // no arguments.
    const QFont font = ::systemUiFont(host, useSystemFont);
    QTEST(font.family(), "family");
    QTEST(font.pointSize(), "pointSize");

    // The same host now claims to be XP. Where the fixed font applies it must follow the version
    // to Tahoma; in the row that uses the system font the version has no say, so the check is left
    // out.
    host.version = QOperatingSystemVersion(QOperatingSystemVersion::Windows, 5, 1);
    if (!hostHasFont || !useSystemFont)
        QCOMPARE(::systemUiFont(host, useSystemFont).family(), QStringLiteral("Tahoma"));
}

QTEST_MAIN(TestSystemUiFont)
#include "tst_systemuifont.moc"
