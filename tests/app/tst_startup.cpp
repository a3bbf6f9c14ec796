/*
 * Tests the start of the program in four steps: reading a colour switch, deriving the data folder,
 * opening the settings in it, and carrying out a switch. System folders come from a FakeFolders
 * table and power calls go to a FakePowerSwitch, while kelvo.ini, the control file and whatever
 * else is planted are real files in temporary directories. The later tests call deriveDataFolder
 * themselves to learn where kelvo.ini belongs, plant it there, and then run openSettings, which
 * must fill the KelvoState before handleSwitch can use it. A method ending in _data supplies the
 * rows for the test of the same name, which runs once per row.
 */
#include "controlfile.h"
#include "datafolder.h"
#include "fakeplatform.h"
#include "platform.h"
#include "startup.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Shared by two tests, which stay apart by using different names in it: "common" for the
    // folder that gets created and "blocked" for the plain file.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Levels run from 0 for green to 3 for red, and -1 means that the argument is no switch. Case
    // and surrounding blanks do not count, so "  /Red \t" gives 3, but the slash is required and a
    // blank after it spoils the match.
    void parse_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("level");
        QTest::newRow("red") << "/red" << 3;
        QTest::newRow("RED") << "/RED" << 3;
        QTest::newRow("blanks") << "  /Red \t" << 3;
        QTest::newRow("orange") << "/Orange" << 2;
        QTest::newRow("blue") << "/blue" << 1;
        QTest::newRow("green") << "/GREEN" << 0;
        QTest::newRow("yellow") << "/yellow" << -1;
        QTest::newRow("no slash") << "red" << -1;
        QTest::newRow("dash") << "-red" << -1;
        QTest::newRow("inner blank") << "/ red" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void parse()
    {
        QFETCH(QString, argument);
        QFETCH(int, level);
        QCOMPARE(parseSwitch(argument), level);
    }

    // A program below the program files folder keeps its relative path under the common data
    // folder: "C:/Program Files (x86)/Tools/Power" loses the prefix, and "Tools/Power" becomes
    // "C:/ProgramData/Tools/Power/". A program anywhere else gets the fixed vendor folder.
    // Expected results end in a slash, because callers append file names directly.
    void derive_data()
    {
        QTest::addColumn<QString>("programFilesX86");
        QTest::addColumn<QString>("programFiles");
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("expected");

        const QString x86 = QStringLiteral("C:/Program Files (x86)/");
        const QString native = QStringLiteral("C:/Program Files/");
        QTest::newRow("usual") << x86 << native
                               << "C:/Program Files (x86)/Ostrafen Engineering/kelvo"
                               << "C:/ProgramData/Ostrafen Engineering/kelvo/";
        // The prefix is compared without regard to case, as Windows paths are.
        QTest::newRow("case differs")
            << x86 << native << "C:/PROGRAM FILES (X86)/Ostrafen Engineering/kelvo"
            << "C:/ProgramData/Ostrafen Engineering/kelvo/";
        QTest::newRow("own folder below program files")
            << x86 << native << "C:/Program Files (x86)/Tools/Power"
            << "C:/ProgramData/Tools/Power/";
        QTest::newRow("elsewhere") << x86 << native << "D:/Tools/kelvo"
                                   << "C:/ProgramData/Ostrafen Engineering/kelvo/";
        // The native folder does not count while an x86 folder is known, so "Acme" is not carried
        // over here. In the next row the x86 folder is missing and the native one takes its place.
        QTest::newRow("native folder on 64-bit") << x86 << native << "C:/Program Files/Acme"
                                                 << "C:/ProgramData/Ostrafen Engineering/kelvo/";
        QTest::newRow("no x86 folder") << QString() << native << "C:/Program Files/Acme"
                                       << "C:/ProgramData/Acme/";
        // An empty prefix would match every path, so a missing folder must be skipped rather than
        // compared; the result is then the fixed vendor folder.
        QTest::newRow("no program files at all") << QString() << QString() << "C:/Acme"
                                                 << "C:/ProgramData/Ostrafen Engineering/kelvo/";
    }

    void derive()
    {
        QFETCH(QString, programFilesX86);
        QFETCH(QString, programFiles);
        QFETCH(QString, programDir);
        QFETCH(QString, expected);
        FakeFolders folders;
        folders.paths[Csidl::CommonAppData] = QStringLiteral("C:/ProgramData/");
        folders.paths[Csidl::ProgramFilesX86] = programFilesX86;
        folders.paths[Csidl::ProgramFiles] = programFiles;
        QCOMPARE(deriveDataFolder(folders, programDir), expected);
    }

    // Without a common data folder there is no place for the settings: the derived path is empty,
    // and openSettings must report failure and leave the pointer null instead of opening a file
    // somewhere else.
    void noCommonDataFolder()
    {
        FakeFolders folders;
        folders.paths[Csidl::ProgramFilesX86] = QStringLiteral("C:/Program Files (x86)/");
        QVERIFY(deriveDataFolder(folders, QStringLiteral("C:/x")).isEmpty());
        KelvoState state;
        QVERIFY(!openSettings(state, folders, QStringLiteral("C:/x")));
        QVERIFY(state.settings == nullptr);
    }

    void openSettingsCreatesTheFolder()
    {
        FakeFolders folders;
        // The "common" folder does not exist yet, so openSettings has to create it as well as the
        // two levels below it.
        folders.paths[Csidl::CommonAppData] = m_dir.path() + QStringLiteral("/common/");
        KelvoState state;
        QVERIFY(openSettings(state, folders, QStringLiteral("/elsewhere")));
        QCOMPARE(
            state.dataFolder, m_dir.path() + QStringLiteral("/common/Ostrafen Engineering/kelvo/"));
        QCOMPARE(state.settingsFilePath, state.dataFolder + QStringLiteral("kelvo.ini"));
        QVERIFY(QFileInfo(state.dataFolder).isDir());
        QVERIFY(state.settings != nullptr);
        QCOMPARE(state.settings->sharedFileName(), state.settingsFilePath);
    }

    void openSettingsFailsWhenTheFolderCannotExist()
    {
        // A plain file where a folder must be: no user, not even root, can create the folder.
        const QString blocker = m_dir.filePath(QStringLiteral("blocked"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FakeFolders folders;
        // The derived path now leads through a plain file, so creating the folder has to fail.
        folders.paths[Csidl::CommonAppData] = blocker + QLatin1Char('/');
        KelvoState state;
        QVERIFY(!openSettings(state, folders, QStringLiteral("/elsewhere")));
        QVERIFY(state.settings == nullptr);
        QVERIFY(QFileInfo(blocker).isFile());
    }

    // In the refresh column 0 also stands for a value that is absent, since toInt() on an invalid
    // QVariant gives 0. The planted text says 10, so a 0 shows that it was not read.
    void openSettingsOnWhatIsPlanted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("refresh"); // as read; 0 for nothing read
        QTest::newRow("absent") << "absent" << true << 0;
        QTest::newRow("regular file") << "file" << true << 10;
        QTest::newRow("read-only file") << "read-only" << false << 0;
        // Not read, and replaced by the first write.
        QTest::newRow("link to a file") << "link" << true << 0;
        QTest::newRow("dangling link") << "dangling" << true << 0;
        QTest::newRow("FIFO") << "fifo" << true << 0;
        QTest::newRow("link to a FIFO") << "link to fifo" << true << 0;
        // Neither read nor replaced: the program cannot keep its settings.
        QTest::newRow("folder") << "folder" << false << 0;
        QTest::newRow("larger than 1 MiB") << "large" << false << 0;
    }

    // Something planted under the settings file's name must not stall the start, and opening
    // changes nothing of it.
    void openSettingsOnWhatIsPlanted()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(int, refresh);
        // A new directory for each row keeps one planted item from meeting the next.
        QTemporaryDir dir;
        FakeFolders folders;
        folders.paths[Csidl::CommonAppData] = dir.path() + QLatin1Char('/');
        const QString folder = deriveDataFolder(folders, QStringLiteral("/elsewhere"));
        QVERIFY(QDir().mkpath(folder));
        const QString ini = folder + QStringLiteral("kelvo.ini");
        const QString other = dir.filePath(QStringLiteral("other"));
        const QByteArray text = "[General]\nRefresh=10\n";
        const bool plain = kind == QLatin1String("file") || kind == QLatin1String("read-only")
            || kind == QLatin1String("large");
        // Plain kinds are written under the settings file's own name. For "link" the same text
        // goes into the target, so reading through the link would give 10 instead of the expected
        // 0.
        if (plain || kind == QLatin1String("link")) {
            QFile file(plain ? ini : other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
            // Growing the file keeps the valid text at its start, so the size, one byte over the
            // limit, is the one thing wrong with it.
            if (kind == QLatin1String("large"))
                QVERIFY(file.resize(SharedSettings::MaxFileBytes + 1));
        }
        // Root may write any file: only a user other than root sees it as read-only.
        if (kind == QLatin1String("read-only")) {
            if (::geteuid() == 0)
                QSKIP("root writes read-only files");
            QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadOther));
        }
        // Opening a FIFO for reading normally blocks until a writer appears, which is how a
        // careless open would hang the start.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0666), 0);
        if (kind == QLatin1String("link to fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(other).constData(), 0666), 0);
        // The prefix test covers both "link" and "link to fifo". For "dangling" the target was
        // never created.
        if (kind.startsWith(QLatin1String("link")) || kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(other, ini));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(ini));

        KelvoState state;
        QCOMPARE(openSettings(state, folders, QStringLiteral("/elsewhere")), opens);
        QCOMPARE(state.settings != nullptr, opens);
        if (opens)
            QCOMPARE(state.settings->value(QStringLiteral("Refresh")).toInt(), refresh);
        // The settings object is destroyed first, so the checks below see what remains once it is
        // gone, including any leftover lock file.
        state.settings.reset();
        QVERIFY(!QFileInfo::exists(ini + QStringLiteral(".lock")));
        if (kind == QLatin1String("link"))
            QCOMPARE(QFileInfo(ini).symLinkTarget(), other);
        if (kind == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(other));
        // Nothing but what was planted is left in the folder.
        QCOMPARE(QDir(folder).entryList(
                     QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            kind == QLatin1String("absent") ? QStringList() : QStringList { "kelvo.ini" });
    }

    // An empty content means that the control file must be gone, and an activatedLevel of -1 that
    // no scheme is activated. Exit code 0 is success, 2 a refusal by the power call, and -1 an
    // argument that is no switch.
    void handleSwitch_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("activatedLevel");

        // The values need their L suffix, because QTest insists that the type of each value
        // matches its column.
        QTest::addColumn<long>("powerResult");

        QTest::newRow("red") << " /RED " << 0 << QByteArray("RED") << 3 << 0L;
        // A level without a scheme still succeeds: the control file is written and the power call
        // is left out.
        QTest::newRow("orange without scheme")
            << "/orange" << 0 << QByteArray("ORANGE") << -1 << 0L;
        QTest::newRow("green") << "/green" << 0 << QByteArray() << 0 << 0L;
        QTest::newRow("yellow") << "/yellow" << -1 << QByteArray("BLUE") << -1 << 0L;
        // Scripts must be able to tell that the scheme did not change.
        QTest::newRow("red, power refuses") << "/red" << 2 << QByteArray("RED") << 3 << 1L;
        QTest::newRow("green, power refuses") << "/green" << 2 << QByteArray() << 0 << 1L;
    }

    void handleSwitch()
    {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, content);
        QFETCH(int, activatedLevel);
        QFETCH(long, powerResult);

        const QUuid green = QUuid::createUuid();
        const QUuid red = QUuid::createUuid();
        QTemporaryDir dir;
        FakeFolders folders;
        folders.paths[Csidl::CommonAppData] = dir.path() + QLatin1Char('/');
        const QString folder = deriveDataFolder(folders, QStringLiteral("/elsewhere"));
        QVERIFY(QDir().mkpath(folder));
        QFile ini(folder + QStringLiteral("kelvo.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Array entries in the ini file count from 1 while levels count from 0, so entry 1 is
        // Green and entry 4 is Red.
        ini.write(QStringLiteral(
            "[Profiles]\n1\\uuid=%1\n2\\uuid={00000000-0000-0000-0000-000000000000}\n"
            "3\\uuid=\n4\\uuid=%2\nsize=4\n")
                      .arg(green.toString(), red.toString())
                      .toUtf8());
        ini.close();
        KelvoState state;
        QVERIFY(openSettings(state, folders, QStringLiteral("/elsewhere")));
        QFile ctl(controlFilePath(state.dataFolder));
        QVERIFY(ctl.open(QIODevice::WriteOnly));
        // Starting from BLUE makes every outcome visible: a switch replaces it, green removes the
        // file, and an unknown argument leaves it alone.
        ctl.write("BLUE");
        ctl.close();

        Platform platform;
        auto power = std::make_unique<FakePowerSwitch>();
        // Ownership moves to the platform below; this plain pointer stays usable because the
        // platform lives until the end of the test.
        FakePowerSwitch *calls = power.get();
        calls->result = powerResult;
        platform.power = std::move(power);
        // The leading :: is needed, since the slot of the same name hides the free function.
        QCOMPARE(::handleSwitch(argument, state, platform), exitCode);
        state.settings.reset();

        QFile result(controlFilePath(state.dataFolder));
        if (content.isEmpty()) {
            QVERIFY(!result.exists());
        } else {
            QVERIFY(result.open(QIODevice::ReadOnly));
            QCOMPARE(result.readAll(), content);
        }
        // Comparing the whole list also catches a second or unwanted activation.
        const QList<QUuid> expected = activatedLevel == 3 ? QList<QUuid> { red }
            : activatedLevel == 0                         ? QList<QUuid> { green }
                                                          : QList<QUuid> {};
        QCOMPARE(calls->activated, expected);
    }
};

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
