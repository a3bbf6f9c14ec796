/*
 * Checks setupIcon() against the pictures embedded in the program, comparing pixels for table
 * entries and cache keys for the icon that is passed through. It also checks that unknown
 * identifiers give a null icon, and which pictures are embedded and which are not.
 */
#include "appstyle.h"
#include "setupicons.h"

#include <QFile>
#include <QtTest>

namespace {

QImage pixels(const QIcon &icon)
{
    // A pixmap may store its pixels in another format than the file has, so both sides of a
    // comparison are brought to the same one.
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The installer's pictures and its icon table, embedded the way setup embeds them.
class TestSetupIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_data();
    void table();
    void shellProgramIcon();
    void otherIdentifiers();
    void installerCarriesItsSet();
};

void TestSetupIcons::table_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    // The position is the identifier: 4 stands for "prev" and must show :/icons/modern/prev.png or
    // its classic twin. Reordering the names breaks the match.
    const char *const names[] = { "ok", "cancel", "close", "exit", "prev", "next", "refresh" };
    for (int id = 0; id < 7; ++id)
        QTest::newRow(names[id]) << id << QString::fromLatin1(names[id]);
}

void TestSetupIcons::table()
{
    QFETCH(int, id);
    QFETCH(QString, name);

    const QIcon explorer(QPixmap(16, 16));
    for (bool classic : { true, false }) {
        const QString path
            = QStringLiteral(":/icons/%1/%2.png").arg(classic ? "classic" : "modern", name);
        const QIcon icon = setupIcon(SetupIconId(id), classic, explorer);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QVERIFY2(
            pixels(icon) == QImage(path).convertToFormat(QImage::Format_ARGB32), qPrintable(path));
    }
}

void TestSetupIcons::shellProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::yellow);
    const QIcon explorer(pixmap);
    // Equal cache keys mean the caller's icon is passed on as it is, whichever style is chosen.
    QCOMPARE(setupIcon(SetupIconId::ShellProgram, true, explorer).cacheKey(), explorer.cacheKey());
    QCOMPARE(setupIcon(SetupIconId::ShellProgram, false, explorer).cacheKey(), explorer.cacheKey());
    // Windows would not give its icon: the Browse button stays bare.
    QVERIFY(setupIcon(SetupIconId::ShellProgram, false, QIcon()).isNull());
}

void TestSetupIcons::otherIdentifiers()
{
    const QIcon explorer(QPixmap(16, 16));
    // Any integer can be cast to the identifier type, so values below and above the table must be
    // caught.
    for (int id : { -1, 8, 19, 1000 }) {
        QVERIFY2(
            setupIcon(SetupIconId(id), true, explorer).isNull(), qPrintable(QString::number(id)));
        QVERIFY2(
            setupIcon(SetupIconId(id), false, explorer).isNull(), qPrintable(QString::number(id)));
    }
}

void TestSetupIcons::installerCarriesItsSet()
{
    const QImage logo(QStringLiteral(":/icons/ostrafen.png"));
    QCOMPARE(logo.size(), QSize(923, 300));

    const QIcon program = programIcon();
    for (int side : { 16, 32, 48, 256 })
        QVERIFY(program.availableSizes().contains(QSize(side, side)));

    // The application's other pictures stay out of the installer.
    for (const char *path : { ":/icons/classic/add.png", ":/icons/modern/status_red.png",
             ":/icons/modern/powercfg.png", ":/icons/mode_always.png" })
        QVERIFY2(!QFile::exists(QString::fromLatin1(path)), path);
}

// Pixmaps need a GUI application, which this macro creates.
QTEST_MAIN(TestSetupIcons)
#include "tst_setupicons.moc"
