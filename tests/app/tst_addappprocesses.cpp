// The Add Application dialog on the real process list of this machine.

#include "addapp.h"
#include "iconprovider.h"
#include "kernelthreads.h"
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

// The dialog is not shown in these tests; its constructor has already taken the snapshot and
// filled the rows.
QStringList rowsOf(const AddApp &dialog)
{
    const auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("appList"));
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    return names;
}

} // namespace

class TestAddAppProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programRunningTwiceShowsOnce();
    void wineProgramShowsByItsExe();
};

void TestAddAppProcesses::programRunningTwiceShowsOnce()
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!sleep.isEmpty());
    // Declared before the processes, so the folder is removed after they have ended.
    QTemporaryDir dir;
    // The process id makes the name this run's own, so a program of the same name elsewhere on the
    // machine cannot spoil the count.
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
    // Stopped before the checks, because a failing QCOMPARE leaves the function at once.
    for (auto &run : runs) {
        run->kill();
        run->waitForFinished();
    }

    QCOMPARE(rows.count(name), 1);
    // The test's own process is listed too. Its name has 19 characters, more than the 15 that
    // Linux keeps in a process's comm, so a name read from there would come up short.
    QCOMPARE(rows.count(QStringLiteral("tst_addappprocesses")), 1);
    // The skip comes after the two checks above, so they still count on a system without visible
    // kernel threads.
    const QStringList kernel = kernelthreads::names();
    if (kernel.isEmpty())
        QSKIP("this system shows no kernel threads");
    for (const QString &thread : kernel)
        QVERIFY2(!rows.contains(thread), qPrintable(thread));
}

// A real process whose program file is a Wine loader and whose argv names the Windows program,
// as Wine leaves it: listed by the program's name, not the loader's.
void TestAddAppProcesses::wineProgramShowsByItsExe()
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!sleep.isEmpty());
    QTemporaryDir dir;
    const QString loader = dir.filePath(QStringLiteral("wine64-preloader"));
    QVERIFY(QFile::copy(sleep, loader));
    QVERIFY(QFile::setPermissions(loader, QFile::ReadOwner | QFile::ExeOwner));
    const QString game
        = QStringLiteral("kelvo game %1.exe").arg(QCoreApplication::applicationPid());

    // The word after a bash -c script becomes $0, here a plain bash, which makes the Windows path
    // $1 and the loader $2.
    QProcess run;
    // exec -a sets argv[0]; sleep reads only its argument.
    run.start(QStringLiteral("bash"),
        { QStringLiteral("-c"), QStringLiteral("exec -a \"$1\" \"$2\" 60"), QStringLiteral("bash"),
            QStringLiteral("Z:\\home\\u\\Games\\") + game, loader });
    QVERIFY(run.waitForStarted());
    // Until bash has become the loader.
    QTRY_COMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(run.processId())), loader);

    const IconProvider icons(QOperatingSystemVersion::Windows10, QIcon());
    const ProcProcesses processes;
    QWidget owner;
    AddApp dialog(&owner, icons, &processes);
    const QStringList rows = rowsOf(dialog);
    run.kill();
    run.waitForFinished();

    QCOMPARE(rows.count(game), 1);
    QVERIFY(!rows.contains(QStringLiteral("wine64-preloader")));
}

QTEST_MAIN(TestAddAppProcesses)
#include "tst_addappprocesses.moc"
