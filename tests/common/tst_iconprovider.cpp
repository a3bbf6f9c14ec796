/*
 * Checks which picture IconProvider hands out for an identifier, and that the picture files behind
 * it are usable. The Windows version and the system's power icon are passed in by the tests, so
 * both themes can be tried whatever the platform. Each slot that tests the provider builds its
 * own, so no theme choice leaks from one to the next. Pictures are compared by pixels with the
 * resource loaded directly; where it matters that the very same icon comes back, cache keys are
 * compared instead. The other slots look at the resources, the .ico files and the application
 * style.
 */
#include "appstyle.h"
#include "iconprovider.h"

#include <QApplication>
#include <QImageReader>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <QStyle>
#include <QtTest>

namespace {

const QOperatingSystemVersion windows7 = QOperatingSystemVersion::Windows7;
const QOperatingSystemVersion windows10 = QOperatingSystemVersion::Windows10;

// Indexed by the number of the IconId, so the order here must be that of the enumeration, with
// "ok" at index 0. A name added or moved on one side only makes pictureForTheme() compare the
// wrong files.
const char *const themeNames[] = { "ok", "cancel", "close", "exit", "prev", "next", "refresh",
    "add", "edit", "delete", "help", "info", "update", "status_green", "status_blue",
    "status_orange", "status_red", "status_off", "configure" };

// Both this and resource() convert to ARGB32, because QImage's comparison also takes the format
// into account: equal pixels in two formats would count as different.
QImage pixels(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A path that cannot be loaded gives a null image, which then differs from any real picture.
QImage resource(const QString &path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

// A picture the system would supply for the power options.
QIcon systemPowerIcon()
{
    // One flat colour is enough: the tests recognise this icon by its cache key, not by its looks.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::magenta);
    return QIcon(pixmap);
}

} // namespace

class TestIconProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureForTheme_data();
    void pictureForTheme();
    void themesLookDifferent();
    void powerOptions_data();
    void powerOptions();
    void modePicturesIgnoreTheme();
    void statusPicturesInLevelColours_data();
    void statusPicturesInLevelColours();
    void buttonIcon_data();
    void buttonIcon();
    void setTheme_data();
    void setTheme();
    void construction();
    void identifierOutsideTable();
    void resourceFiles_data();
    void resourceFiles();
    void programIcon();
    void windowsIconGroup();
    void styleIsFusionHere();
};

// Theme 0 leaves the choice to the Windows version, with the change from classic to modern at
// Windows 8. The last two rows show that an explicit 1 or 2 wins over the version.
void TestIconProvider::pictureForTheme_data()
{
    QTest::addColumn<QOperatingSystemVersion>("windows");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("folder");

    QTest::newRow("default on Windows 7") << windows7 << 0 << "classic";
    QTest::newRow("default on Windows 8")
        << QOperatingSystemVersion(QOperatingSystemVersion::Windows8) << 0 << "modern";
    QTest::newRow("default on Windows 10") << windows10 << 0 << "modern";
    QTest::newRow("classic on Windows 10") << windows10 << 1 << "classic";
    QTest::newRow("modern on Windows 7") << windows7 << 2 << "modern";
}

// Walks through the whole identifier range from Ok to Configure for one theme. For theme 0 on
// Windows 7 the effective theme must be 1, and each icon must match its file under classic.
void TestIconProvider::pictureForTheme()
{
    QFETCH(QOperatingSystemVersion, windows);
    QFETCH(int, theme);
    QFETCH(QString, folder);

    IconProvider provider(windows, systemPowerIcon());
    QVERIFY(provider.setTheme(IconTheme(theme)));
    // effectiveTheme() is the resolved theme, so it is compared with 1 or 2 even in the rows where
    // 0 was set.
    QCOMPARE(int(provider.effectiveTheme()), folder == "classic" ? 1 : 2);
    for (int id = int(IconId::Ok); id <= int(IconId::Configure); ++id) {
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(folder, themeNames[id]);
        const QIcon icon = provider.icon(IconId(id));
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QVERIFY2(pixels(icon) == resource(path), qPrintable(path));
    }
}

// Guards against a picture copied into both folders. Two files that fail to load would be equal
// null images, so that case fails here as well.
void TestIconProvider::themesLookDifferent()
{
    for (const char *name : themeNames) {
        const QImage classic = resource(QStringLiteral(":/icons/classic/%1.png").arg(name));
        const QImage modern = resource(QStringLiteral(":/icons/modern/%1.png").arg(name));
        QVERIFY2(classic != modern, name);
    }
}

// The modern theme has its own picture and needs nothing from the system. The classic theme shows
// the system's icon, and no picture at all when the system has none.
void TestIconProvider::powerOptions_data()
{
    QTest::addColumn<QOperatingSystemVersion>("windows");
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("systemHasIcon");
    QTest::addColumn<QString>("expected"); // "system", "none" or a resource path

    QTest::newRow("modern on Windows 7") << windows7 << 2 << true << ":/icons/modern/powercfg.png";
    QTest::newRow("default on Windows 10")
        << windows10 << 0 << true << ":/icons/modern/powercfg.png";
    QTest::newRow("classic") << windows10 << 1 << true << "system";
    QTest::newRow("default on Windows 7") << windows7 << 0 << true << "system";
    QTest::newRow("classic, nothing from the system") << windows7 << 1 << false << "none";
    QTest::newRow("modern, nothing from the system")
        << windows7 << 2 << false << ":/icons/modern/powercfg.png";
}

void TestIconProvider::powerOptions()
{
    QFETCH(QOperatingSystemVersion, windows);
    QFETCH(int, theme);
    QFETCH(bool, systemHasIcon);
    QFETCH(QString, expected);

    const QIcon system = systemHasIcon ? systemPowerIcon() : QIcon();
    // As the program makes it: the system is asked at the first use, and only once.
    int lookups = 0;
    // This form of the constructor takes a function instead of a finished icon. The counter it
    // raises tells when and how often the provider calls it.
    IconProvider provider(windows, [&] {
        ++lookups;
        return system;
    });
    QVERIFY(provider.setTheme(IconTheme(theme)));
    // Neither construction nor setTheme() may trigger the lookup.
    QCOMPARE(lookups, 0);
    const QIcon icon = provider.icon(IconId::PowerOptions);
    // The second request must return the same icon, and it comes before the count is checked so
    // that a repeated lookup would show as 2.
    QCOMPARE(provider.icon(IconId::PowerOptions).cacheKey(), icon.cacheKey());
    // A resource path starts with a colon, so modern rows expect no lookup. The "none" row still
    // expects exactly one: an empty answer has to be remembered too, not asked for again.
    QCOMPARE(lookups, expected.startsWith(':') ? 0 : 1);
    if (expected == "system") {
        // Equal cache keys mean the system's icon was passed on as it is, not redrawn.
        QCOMPARE(icon.cacheKey(), system.cacheKey());
    } else if (expected == "none") {
        QVERIFY(icon.isNull());
    } else {
        QVERIFY(!icon.isNull());
        QVERIFY(pixels(icon) == resource(expected));
    }
}

// Both mode pictures lie outside the theme folders and must stay the same when the theme changes.
// The last check makes sure the two can be told apart.
void TestIconProvider::modePicturesIgnoreTheme()
{
    IconProvider provider(windows10, QIcon());
    for (int theme = 1; theme <= 2; ++theme) {
        QVERIFY(provider.setTheme(IconTheme(theme)));
        QVERIFY(pixels(provider.icon(IconId::ModeAlways)) == resource(":/icons/mode_always.png"));
        QVERIFY(pixels(provider.icon(IconId::ModeForeground))
            == resource(":/icons/mode_foreground.png"));
    }
    QVERIFY(resource(":/icons/mode_always.png") != resource(":/icons/mode_foreground.png"));
}

void TestIconProvider::statusPicturesInLevelColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("level");

    // Five levels in two themes make ten rows, named for example "classic status_red".
    for (const char *theme : { "classic", "modern" }) {
        const auto row = [&](const char *name, QColor colour) {
            QTest::addRow("%s %s", theme, name)
                << QStringLiteral(":/icons/%1/%2.png").arg(theme, name) << colour;
        };
        row("status_green", QColor(0, 192, 0));
        row("status_blue", QColor(0, 0, 255));
        row("status_orange", QColor(255, 128, 0));
        row("status_red", QColor(220, 0, 0));
        row("status_off", QColor(128, 128, 128));
    }
}

void TestIconProvider::statusPicturesInLevelColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, level);

    // What a tray of 16 pixels shows: the average colour of the opaque pixels.
    const QImage small
        = QImage(name).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each channel is weighted by alpha, so that see-through pixels, whose colour is meaningless,
    // do not shift the average. The sums are divided by the total weight further down.
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QColor c = small.pixelColor(x, y);
            r += c.redF() * c.alphaF();
            g += c.greenF() * c.alphaF();
            b += c.blueF() * c.alphaF();
            weight += c.alphaF();
        }
    }
    // At 16 by 16 the weight can reach 256, so more than about 40 percent of the area has to be
    // covered. This also keeps the division below from dividing by zero.
    QVERIFY(weight > 100); // a solid picture, not a thin outline
    const QColor average = QColor::fromRgbF(r / weight, g / weight, b / weight);
    // Grey has no hue to compare, so for the off level only a low saturation is required.
    if (level.hslSaturation() == 0) {
        QVERIFY2(average.hslSaturation() < 40, qPrintable(average.name()));
    } else {
        // Hue is an angle, so the shorter way round counts: an average of 355 against red at 0 has
        // a distance of 355, and 360 - 355 = 5 passes the limit of 12.
        const int hueDistance = qAbs(average.hslHue() - level.hslHue());
        QVERIFY2(qMin(hueDistance, 360 - hueDistance) <= 12, qPrintable(average.name()));
        QVERIFY2(average.hslSaturation() > 100, qPrintable(average.name()));
    }
}

// Several buttons share a picture: Ok and Yes show "ok", No and Cancel show "cancel". A button
// without an entry of its own gets a null icon, not a substitute.
void TestIconProvider::buttonIcon_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("picture"); // empty: no picture

    QTest::newRow("Ok") << int(QMessageBox::Ok) << "ok";
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "ok";
    QTest::newRow("No") << int(QMessageBox::No) << "cancel";
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "cancel";
    QTest::newRow("Close") << int(QMessageBox::Close) << "close";
    QTest::newRow("Retry") << int(QMessageBox::Retry) << "refresh";
    QTest::newRow("Help") << int(QMessageBox::Help) << "";
    QTest::newRow("Abort") << int(QMessageBox::Abort) << "";
    QTest::newRow("Save") << int(QMessageBox::Save) << "";
    QTest::newRow("NoButton") << int(QMessageBox::NoButton) << "";
}

void TestIconProvider::buttonIcon()
{
    QFETCH(int, button);
    QFETCH(QString, picture);

    // No theme is set here: the Windows version alone selects classic or modern, so both folders
    // are covered.
    for (bool classic : { true, false }) {
        IconProvider provider(classic ? windows7 : windows10, systemPowerIcon());
        const QIcon icon = provider.buttonIcon(QMessageBox::StandardButton(button));
        if (picture.isEmpty()) {
            QVERIFY(icon.isNull());
            continue;
        }
        const QString folder = classic ? "classic" : "modern";
        QVERIFY(pixels(icon) == resource(QStringLiteral(":/icons/%1/%2.png").arg(folder, picture)));
    }
}

// The valid values are 0 to 2; the rows 3 and -1 lie just outside on either side.
void TestIconProvider::setTheme_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("large") << 1000 << false;
}

void TestIconProvider::setTheme()
{
    QFETCH(int, value);
    QFETCH(bool, accepted);

    // Starts from Modern on a Windows 7 provider, whose default is classic. A refused value must
    // leave 2 in place, which differs from both the initial 0 and the system's default.
    IconProvider provider(windows7, QIcon());
    QVERIFY(provider.setTheme(IconTheme::Modern));
    QCOMPARE(provider.setTheme(IconTheme(value)), accepted);
    QCOMPARE(int(provider.theme()), accepted ? value : 2);
    // The change applies to the next picture asked for.
    const QString folder = provider.effectiveTheme() == IconTheme::Classic ? "classic" : "modern";
    // The accepted values 0 and 1 both end in classic on Windows 7. The value 2 and every refused
    // one stay modern.
    QCOMPARE(folder, (accepted && value != 2) ? QString("classic") : QString("modern"));
    QVERIFY(pixels(provider.icon(IconId::Ok)) == resource(":/icons/" + folder + "/ok.png"));
}

// Covers the state right after construction: the default theme, resolved from the version, and no
// icons in buttons.
void TestIconProvider::construction()
{
    const QIcon system = systemPowerIcon();
    IconProvider provider(windows7, system);
    QCOMPARE(provider.theme(), IconTheme::Default);
    QCOMPARE(provider.osDefaultTheme(), IconTheme::Classic);
    QVERIFY(!provider.iconsInButtons());
    QCOMPARE(provider.powerOptionsIcon().cacheKey(), system.cacheKey());
    provider.setIconsInButtons(true);
    QVERIFY(provider.iconsInButtons());

    // Through the interface the settings store uses.
    IconChoice &choice = provider;
    // Calls through the base class must change the same state that the provider's own getters
    // report.
    QVERIFY(choice.setTheme(IconTheme::Classic));
    QCOMPARE(choice.theme(), IconTheme::Classic);
    choice.setIconsInButtons(false);
    QVERIFY(!provider.iconsInButtons());

    // Other systems count as Windows 8 or later.
    QCOMPARE(osDefaultThemeFor(QOperatingSystemVersion(QOperatingSystemVersion::Unknown, 5, 1)),
        IconTheme::Modern);
}

// Numbers outside the table must give a null icon instead of reading past its ends. IconIdCount is
// the first one too high. The check is repeated in the classic theme, since the choice of theme
// must not open another way in.
void TestIconProvider::identifierOutsideTable()
{
    IconProvider provider(windows10, systemPowerIcon());
    QVERIFY(provider.icon(IconId(IconIdCount)).isNull());
    QVERIFY(provider.icon(IconId(-1)).isNull());
    QVERIFY(provider.setTheme(IconTheme::Classic));
    QVERIFY(provider.icon(IconId(IconIdCount + 5)).isNull());
}

// Covers all 19 names in both themes plus four single files, so a missing or wrongly sized picture
// is reported under its own row.
void TestIconProvider::resourceFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    for (const char *theme : { "classic", "modern" })
        for (const char *name : themeNames)
            QTest::addRow("%s/%s", theme, name)
                << QStringLiteral(":/icons/%1/%2.png").arg(theme, name) << QSize(32, 32);
    QTest::newRow("powercfg") << ":/icons/modern/powercfg.png" << QSize(32, 32);
    QTest::newRow("mode_always") << ":/icons/mode_always.png" << QSize(32, 32);
    QTest::newRow("mode_foreground") << ":/icons/mode_foreground.png" << QSize(32, 32);
    QTest::newRow("logo") << ":/icons/ostrafen.png" << QSize(923, 320);
}

void TestIconProvider::resourceFiles()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    // Drawn, not blank: some pixels are opaque and some are see-through.
    int opaque = 0, clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A comparison adds 1 or 0, so partly transparent edge pixels are counted in neither
            // sum.
            const int alpha = qAlpha(image.pixel(x, y));
            opaque += alpha == 255;
            clear += alpha == 0;
        }
    // At least a twentieth must be opaque: for 32 by 32 that is 1024 / 20 = 51, so 52 pixels are
    // needed.
    QVERIFY(opaque > image.width() * image.height() / 20);
    QVERIFY(clear > 0);
}

void TestIconProvider::programIcon()
{
    // The leading :: is needed, because inside the class the plain name means this test slot and
    // not the free function.
    const QIcon icon = ::programIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : { 16, 32, 48, 256 })
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
}

// Reads the .ico files from the artwork directory on disk, not from the resources, and collects
// the side length of every picture in them.
void TestIconProvider::windowsIconGroup()
{
    for (const char *program : { "kelvo", "setup" }) {
        const QString path = QStringLiteral(KELVARO_ARTWORK_DIR "/%1/%1.ico").arg(program);
        QImageReader reader(path, "ico");
        QVERIFY2(reader.canRead(), qPrintable(path));
        QList<int> sides;
        // The reader already stands on the first picture, so it is read before the first jump. The
        // loop ends when there is no next one.
        do {
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.width(), image.height());
            sides.append(image.width());
        } while (reader.jumpToNextImage());
        // Sorted because the order of the pictures within the file does not matter. The comparison
        // is exact, so an extra or doubled size fails as well as a missing one.
        std::sort(sides.begin(), sides.end());
        QCOMPARE(sides, QList<int>({ 16, 24, 32, 48, 256 }));
    }
}

// Selecting the style changes the whole application. Qt Test runs the slots in the order of their
// declaration and this one is last, so the others run before the change.
void TestIconProvider::styleIsFusionHere()
{
    QCOMPARE(appStyleName(), QStringLiteral("Fusion"));
    QVERIFY(selectAppStyle());
    QCOMPARE(qApp->style()->name(), QStringLiteral("fusion"));
}

// Creates the QApplication that the pixmaps and qApp above depend on.
QTEST_MAIN(TestIconProvider)
#include "tst_iconprovider.moc"
