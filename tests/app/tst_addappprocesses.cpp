// The Add Application dialog on the real process list of this machine.

#include "addapp.h"
#include "iconprovider.h"
#include "procprocesses.h"

#include <QDir>
#include <QFile>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QStringList rowsOf(const AddApp &dialog)
{
    const auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    return names;
}

// The names of kthreadd and its children, as /proc tells them.
QStringList kernelThreadNames()
{
    QStringList names;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        const int open = line.indexOf(QLatin1Char('('));
        const int close = line.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        const QStringList fields = line.mid(close + 2).split(QLatin1Char(' '));
        if (pid == QLatin1String("2") || fields.value(1) == QLatin1String("2"))
            names << line.mid(open + 1, close - open - 1);
    }
    return names;
}

} // namespace

class TestAddAppProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programRunningTwiceShowsOnce();
};

void TestAddAppProcesses::programRunningTwiceShowsOnce()
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!sleep.isEmpty());
    QTemporaryDir dir;
    const QString name = QStringLiteral("kelvo test %1").arg(QCoreApplication::applicationPid());
    const QString copy = dir.filePath(name);
    QVERIFY(QFile::copy(sleep, copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));

    std::unique_ptr<QProcess> runs[2];
    for (auto &run : runs) {
        run = std::make_unique<QProcess>();
        run->start(copy, { QStringLiteral("60") });
        QVERIFY(run->waitForStarted());
    }

    const IconProvider icons(QOperatingSystemVersion::Windows10, QIcon());
    const ProcProcesses processes;
    QWidget owner;
    AddApp dialog(&owner, icons, &processes);
    const QStringList rows = rowsOf(dialog);
    for (auto &run : runs) {
        run->kill();
        run->waitForFinished();
    }

    QCOMPARE(rows.count(name), 1);
    QCOMPARE(rows.count(QStringLiteral("tst_addappprocesses")), 1);
    const QStringList kernel = kernelThreadNames();
    if (kernel.isEmpty())
        QSKIP("this system shows no kernel threads");
    for (const QString &thread : kernel)
        QVERIFY2(!rows.contains(thread), qPrintable(thread));
}

QTEST_MAIN(TestAddAppProcesses)
#include "tst_addappprocesses.moc"
