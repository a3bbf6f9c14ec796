/*
 * Runs an engine built on test doubles against real QProgressBar widgets. One test shows which
 * widget classes the engine accepts as bars. The other copies a file of zeros through a temporary
 * folder and compares the values the widget signals with the list in the data row. The widget has
 * a range of its own, so what it shows can differ from what the engine sends.
 */
#include "enginetestkit.h"
#include "fakeplatform.h"
#include "installengine.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Q_OBJECT gives this subclass a meta-object of its own. Without it the class would report itself
// as QProgressBar, and a check by meta-object could not tell the two apart.
class OwnBar : public QProgressBar
{
    Q_OBJECT
};

bool writeZeros(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, '\0')) == size;
}

} // namespace

// The engine drives the real widget although its library links no widgets.
class TestInstallerBars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyProgressBarsAreTaken()
    {
        FakeFolders folders;
        NoBlockTransfer transfer;
        InstallEngine engine(engineOn(folders, transfer));
        QProgressBar bar;
        QSlider slider;
        OwnBar own;
        // One bar may serve both roles, and either role may be left empty with a null pointer.
        QVERIFY(engine.setProgressBars(&bar, &bar));
        QVERIFY(!engine.setProgressBars(&slider, nullptr));
        QVERIFY(!engine.setProgressBars(nullptr, &own));
    }

    void copyMovesTheWidget_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("seen");
        QTest::addColumn<int>("last");

        QTest::newRow("one 64 KiB file") << 65536 << QList<int> { 5, 90 } << 90;
        // 116 lies beyond the range: the widget keeps 61.
        QTest::newRow("partial last block") << 100000 << QList<int> { 5, 61 } << 61;
    }

    void copyMovesTheWidget()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString src = dir.path() + QStringLiteral("/src/");
        const QString dst = dir.path() + QStringLiteral("/dst/");
        QVERIFY(QDir().mkpath(src) && QDir().mkpath(dst));
        QVERIFY(writeZeros(src + QStringLiteral("kelvo"), size));

        FakeFolders folders;
        NoBlockTransfer transfer;
        InstallEngine engine(engineOn(folders, transfer));
        QProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(0);
        // The spy is attached after the bar is set to 0, so the list begins with the start value
        // of the copy.
        QSignalSpy spy(&bar, &QProgressBar::valueChanged);
        QVERIFY(engine.setProgressBars(&bar, nullptr));
        engine.setSourceDir(src);
        engine.setTargetDir(dst);
        engine.setDirList({ QString() });
        QCOMPARE(engine.checkFiles({ QStringLiteral("kelvo") }), 1);

        QCOMPARE(engine.copyFiles(5, 90), 1);
        QList<int> seen;
        for (const QList<QVariant> &call : spy)
            seen << call.at(0).toInt();
        QTEST(seen, "seen");
        QTEST(bar.value(), "last");
    }
};

QTEST_MAIN(TestInstallerBars)
#include "tst_installer_bars.moc"
