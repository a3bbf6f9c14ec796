/*
 * Checks that the Linux host answers like a recent Windows where the installer asks for a version,
 * and that fonts keep their properties on the way through a message font description and back.
 * Both systemUiFont() and the description are compared with plain QFont values.
 */
#include "linuxhostfacts.h"
#include "systemuifont.h"

#include <QFontDatabase>
#include <QTest>

// The desktop's answers as the user-interface kit receives them.
class TestLinuxHostFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsAsRecentWindows()
    {
        const QOperatingSystemVersion version = LinuxHostFacts().windowsVersion();
        QCOMPARE(version.type(), QOperatingSystemVersion::Windows);
        QCOMPARE(version.majorVersion(), 10);
        // Hence the installer's fixed font is Segoe UI 9 pt.
        const QFont fixed = systemUiFont(LinuxHostFacts(), false);
        QCOMPARE(fixed.family(), QStringLiteral("Segoe UI"));
        QCOMPARE(fixed.pointSize(), 9);
    }

    void windowsTakeTheDesktopFont()
    {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QFont font = systemUiFont(LinuxHostFacts(), true);
        QCOMPARE(font.family(), desktop.family());
        QCOMPARE(font.pointSize(), desktop.pointSize());
        QCOMPARE(font.weight(), desktop.weight());
        QCOMPARE(font.italic(), desktop.italic());
    }

    // The description survives the kit's conversion back into a font.
    void describedFontComesBack_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        // Of the two sizes one is positive and the other -1, which is also what QFont returns for
        // the unit not in use.
        for (int points : { 7, 8, 9, 10, 11, 12, 14, 18, 24 })
            QTest::addRow("%d pt", points) << points << -1 << int(QFont::Normal) << false;
        QTest::newRow("bold") << 10 << -1 << int(QFont::Bold) << false;
        QTest::newRow("light italic") << 10 << -1 << int(QFont::Light) << true;
        QTest::newRow("16 px") << -1 << 16 << int(QFont::Normal) << false;
    }

    void describedFontComesBack()
    {
        QFETCH(int, pointSize);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Only the unit in use is set, since setting either size clears the other.
        if (pointSize > 0)
            font.setPointSize(pointSize);
        else
            font.setPixelSize(pixelSize);
        font.setWeight(QFont::Weight(weight));
        font.setItalic(italic);

        const QFont back = fontFromMessageFont(LinuxHostFacts::describe(font));
        QCOMPARE(back.family(), font.family());
        // Comparing both units catches a size that was converted: 16 px must come back as 16 px
        // with a point size of -1.
        QCOMPARE(back.pointSize(), font.pointSize());
        QCOMPARE(back.pixelSize(), font.pixelSize());
        QCOMPARE(back.weight(), font.weight());
        QCOMPARE(back.italic(), font.italic());
    }
};

// QFontDatabase needs a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestLinuxHostFacts)
#include "tst_linuxhostfacts.moc"
