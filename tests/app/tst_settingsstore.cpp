/*
 * Checks what loading and saving do to the state in memory and to the ini file on disk. A test
 * writes raw bytes with writeFile(), calls load() or save(), and compares m_state, m_icons and the
 * file. Both helpers open a shared settings object, run the function under test and drop the
 * object again, so that changes are on disk before the comparison. Much of it is about when a load
 * may rewrite the file: corrected or missing GUI values lead to a rewrite, a complete file keeps
 * its bytes. init() removes the file and resets most of the state, but leaves the profiles as they
 * are.
 */
#include "fakeiconchoice.h"
#include "settingsstore.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kComplete = "[GUI]\nIcons=no\nStyle=Classic\n\n[General]\nRefresh=10\n\n"
                             "[Profiles]\n1\\uuid={11111111-0000-0000-0000-000000000000}\n"
                             "2\\uuid={00000000-0000-0000-0000-000000000000}\n"
                             "3\\uuid={00000000-0000-0000-0000-000000000000}\n"
                             "4\\uuid={33333333-0000-0000-0000-000000000000}\nsize=4\n";

// Writes n as eight decimal digits into the first group, so uuid(11111111) equals the first GUID
// in kComplete and uuid(1) is {00000001-...}.
QUuid uuid(int n)
{
    return QUuid(
        QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakeIconChoice m_icons;
    KelvoState m_state;
    // Refers into m_state, so what a test changes here is what saveSettings() sees. It has to be
    // declared after m_state, since members are initialised in the order of declaration.
    AppList &m_apps = m_state.apps;

    QString path() const { return m_dir.filePath(QStringLiteral("kelvo.ini")); }

    // Each write gets its own modification time: QSettings knows a file changed by its size and
    // time, and two versions of one size written within a millisecond would look the same.
    void writeFile(const QByteArray &content)
    {
        // Counts over the whole run. The first write is stamped 3601 seconds back and the second
        // 3602, so two writes in quick succession lie about a second apart.
        static int writes = 0;
        QFile file(path());
        // QVERIFY returns from this helper only; the calling test is marked as failed but runs on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Written out first: a flush after setFileTime would stamp the real time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - ++writes),
            QFileDevice::FileModificationTime));
    }

    // A file that cannot be opened gives the same empty bytes as an empty file.
    QByteArray fileContent() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Loads through a settings object that is flushed and closed afterwards, as at program end.
    void load()
    {
        m_state.settings = SharedSettings::open(path());
        loadSettings(m_state, m_icons);
        // Dropping the object brings a rewrite to disk, so the tests can look at the file right
        // after load().
        m_state.settings.reset();
    }

    // Writes m_state as it stands. The tests call load() first, so the values saved are those read
    // from the file plus their own changes.
    void save()
    {
        m_state.settings = SharedSettings::open(path());
        saveSettings(m_state, m_icons);
        m_state.settings.reset();
    }

    // Reads through a new plain QSettings, so it shows what is on disk and not what a settings
    // object still holds. Keys of the [General] section have no prefix, as in "Refresh". A missing
    // key gives an invalid value, which reads as 0 or an empty string.
    QVariant stored(const QString &key) const
    {
        return QSettings(path(), QSettings::IniFormat).value(key);
    }

private Q_SLOTS:
    // Runs before every test row. A refresh of 0 differs from the values the tests expect, so a
    // load that sets nothing is noticed.
    void init()
    {
        QFile::remove(path());
        m_icons = FakeIconChoice();
        m_apps.clear();
        m_state.refreshSeconds = 0;
    }

    void completeFileIsReadAndNotRewritten()
    {
        // The third entry has an empty name and a level beyond 3; neither may lead to a correction
        // of the file.
        writeFile(kComplete
            + "\n[Applications]\n1\\name=chrome.exe\n1\\mode=3\n1\\always=false\n"
              "2\\name=game.exe\n2\\mode=2\n3\\name=\n3\\mode=7\nsize=3\n");
        const QByteArray before = fileContent();
        load();
        // Compares bytes, so a rewrite with equal values but another layout would fail too.
        QCOMPARE(fileContent(), before);
        QCOMPARE(m_icons.on, false);
        QCOMPARE(m_icons.stored, IconTheme::Classic);
        QCOMPARE(int(m_state.refreshSeconds), 10);
        QCOMPARE(m_state.profiles[0].guid,
            QUuid(QStringLiteral("{11111111-0000-0000-0000-000000000000}")));
        QVERIFY(m_state.profiles[1].guid.isNull());
        QCOMPARE(m_apps.size(), 3);
        QCOMPARE(m_apps[0].name, QStringLiteral("chrome.exe"));
        QCOMPARE(int(m_apps[0].level), 3);
        QCOMPARE(m_apps[0].always, false);
        // A missing "always" means whenever it runs; odd entries are taken as read.
        QCOMPARE(m_apps[1].always, true);
        QCOMPARE(m_apps[2].name, QString());
        QCOMPARE(int(m_apps[2].level), 7);
    }

    // Hand-edited levels outside 0 to 3 are neither wrapped nor clipped, and survive a save.
    void levelsAreKeptAsRead_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("level");
        // 259 is 256 + 3 and would become 3 if the level were held in eight bits; -1 would become
        // 255.
        QTest::newRow("259") << QByteArray("259") << 259;
        QTest::newRow("-1") << QByteArray("-1") << -1;
        // Text that is no number reads as level 0.
        QTest::newRow("not a number") << QByteArray("red") << 0;
    }

    void levelsAreKeptAsRead()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, level);
        writeFile(kComplete + "\n[Applications]\n1\\name=a.exe\n1\\mode=" + mode + "\nsize=1\n");
        load();
        QCOMPARE(m_apps.size(), 1);
        QCOMPARE(m_apps[0].level, level);
        // Saving must write the odd level back, so that one run of the program does not change
        // what was entered by hand.
        save();
        QCOMPARE(stored(QStringLiteral("Applications/1/mode")).toInt(), level);
    }

    void icons_data()
    {
        // "rewritten" tells whether the load has to put "yes" into the file. Known words count in
        // upper and lower case and stay as written; anything else means on and is corrected.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("rewritten");
        // The quotes keep the blanks: QSettings drops blanks around an unquoted value, so the
        // trimming under test would have nothing to do.
        QTest::newRow("TRUE with blanks") << QByteArray("\"  TRUE  \"") << true << false;
        QTest::newRow("1") << QByteArray("1") << true << false;
        QTest::newRow("No") << QByteArray("No") << false << false;
        QTest::newRow("0") << QByteArray("0") << false << false;
        QTest::newRow("maybe") << QByteArray("maybe") << true << true;
        QTest::newRow("empty") << QByteArray("") << true << true;
    }

    void icons()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, on);
        QFETCH(bool, rewritten);
        QByteArray content = kComplete;
        // The "empty" row leaves "Icons=" in the file, a key that is present but has no value.
        content.replace("Icons=no", "Icons=" + value);
        writeFile(content);
        load();
        QCOMPARE(m_icons.on, on);
        if (rewritten)
            QCOMPARE(stored(QStringLiteral("GUI/Icons")).toString(), QStringLiteral("yes"));
        else
            QCOMPARE(fileContent(), content);
    }

    void style_data()
    {
        // "theme" is the number of the icon theme: 0 Default, 1 Classic, 2 Modern. "rewritten"
        // speaks of the load alone, as the save further down writes the style in any case.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("MODERN") << QByteArray("MODERN") << 2 << false;
        QTest::newRow("classic") << QByteArray(" classic ") << 1 << false;
        QTest::newRow("Default") << QByteArray("Default") << 0 << false;
        QTest::newRow("fancy") << QByteArray("fancy") << 0 << true;
        // A null value stands for a missing key: the whole "Style=Classic" is taken out, not just
        // its value.
        QTest::newRow("missing") << QByteArray() << 0 << true;
    }

    void style()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, theme);
        QFETCH(bool, rewritten);
        QByteArray content = kComplete;
        content.replace("Style=Classic", value.isEmpty() ? QByteArray() : "Style=" + value);
        writeFile(content);
        load();
        QCOMPARE(int(m_icons.stored), theme);
        // Has to come between load() and save(), because the save changes the file by itself.
        QCOMPARE(fileContent() != content, rewritten);
        save();
        // The order follows the theme numbers. A load leaves "MODERN" as it is, while a save
        // writes the standard spelling "Modern".
        const char *names[] = { "Default", "Classic", "Modern" };
        QCOMPARE(stored(QStringLiteral("GUI/Style")).toString(), QLatin1String(names[theme]));
    }

    // The missing GUI keys cause a rewrite, and that rewrite also brings in the default refresh of
    // 60 and four null profiles.
    void emptyFileGetsEveryKey()
    {
        writeFile(QByteArray());
        load();
        QCOMPARE(int(m_state.refreshSeconds), 60);
        QCOMPARE(stored(QStringLiteral("GUI/Icons")).toString(), QStringLiteral("yes"));
        QCOMPARE(stored(QStringLiteral("GUI/Style")).toString(), QStringLiteral("Default"));
        QCOMPARE(stored(QStringLiteral("Refresh")).toInt(), 60);
        QCOMPARE(stored(QStringLiteral("Profiles/size")).toInt(), 4);
        QCOMPARE(stored(QStringLiteral("Profiles/4/uuid")).toString(), QUuid().toString());
        // An empty list leaves no section behind, not even one with a size of 0.
        QVERIFY(!fileContent().contains("[Applications]"));
    }

    // The default of 60 applies in memory, but a missing Refresh alone is no reason to touch the
    // file. In emptyFileGetsEveryKey() it is written because other keys are missing too.
    void missingRefreshIsNotWrittenByItself()
    {
        QByteArray content = kComplete;
        content.replace("Refresh=10\n", "");
        writeFile(content);
        load();
        QCOMPARE(int(m_state.refreshSeconds), 60);
        QCOMPARE(fileContent(), content);
    }

    void refreshIsKeptIn16Bits()
    {
        QByteArray content = kComplete;
        // 65546 is 65536 + 10, so its lower 16 bits give 10.
        content.replace("Refresh=10", "Refresh=65546");
        writeFile(content);
        load();
        QCOMPARE(int(m_state.refreshSeconds), 10);
    }

    void controlDir_data()
    {
        // Only the exact text "DUMMY" may stay. With any other value in these rows the load
        // removes the key from the file.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("DUMMY") << QByteArray("DUMMY") << true;
        QTest::newRow("a path") << QByteArray("C:/Temp") << false;
        QTest::newRow("dummy in lower case") << QByteArray("dummy") << false;
    }

    void controlDir()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, kept);
        QByteArray content = kComplete;
        // Placed directly after Refresh so that the key lands in [General] and can be looked up
        // without a prefix.
        content.replace("Refresh=10\n", "Refresh=10\nControlDir=" + value + "\n");
        writeFile(content);
        load();
        if (kept)
            QCOMPARE(fileContent(), content);
        else
            QVERIFY(
                !QSettings(path(), QSettings::IniFormat).contains(QStringLiteral("ControlDir")));
    }

    void atMost255Applications()
    {
        QByteArray content = kComplete + "\n[Applications]\n";
        // Names alone are enough for an entry; mode and always are left to their defaults.
        for (int i = 1; i <= 300; ++i)
            content += QByteArray::number(i) + "\\name=app" + QByteArray::number(i) + ".exe\n";
        content += "size=300\n";
        writeFile(content);
        load();
        QCOMPARE(m_apps.size(), 255);
        // The first 255 entries are kept in their order and those from 256 on are dropped.
        QCOMPARE(m_apps.last().name, QStringLiteral("app255.exe"));
        save();
        // The shorter list must replace the old one completely: the size is corrected, and entry
        // 256 from the file read before is gone.
        QCOMPARE(stored(QStringLiteral("Applications/size")).toInt(), 255);
        QVERIFY(!QSettings(path(), QSettings::IniFormat)
                     .contains(QStringLiteral("Applications/256/name")));
    }

    void saveWritesTheListAndDropsTheSectionWhenEmpty()
    {
        writeFile(
            kComplete + "\n[Applications]\n1\\name=a.exe\n2\\name=b.exe\n3\\name=c.exe\nsize=3\n");
        load();
        // b.exe moves from entry 2 to entry 1, so the changes to m_apps[0] below must turn up
        // under Applications/1.
        m_apps.removeFirst();
        m_apps[0].level = 2;
        m_apps[0].always = false;
        save();
        QCOMPARE(stored(QStringLiteral("Applications/size")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("Applications/1/name")).toString(), QStringLiteral("b.exe"));
        QCOMPARE(stored(QStringLiteral("Applications/1/mode")).toInt(), 2);
        QCOMPARE(
            stored(QStringLiteral("Applications/1/always")).toString(), QStringLiteral("false"));
        // The file held three entries before. Writing two over them would leave the third behind
        // unless the old list is cleared.
        QVERIFY(!QSettings(path(), QSettings::IniFormat)
                     .contains(QStringLiteral("Applications/3/name")));

        // Saving an empty list has to take away the section written a moment ago.
        m_apps.clear();
        save();
        QVERIFY(!fileContent().contains("Applications"));
    }

    void profilesAlwaysFourEntries()
    {
        // Only two entries are stored; the save must fill up to four, with the null GUID for the
        // levels that have none.
        writeFile("[Profiles]\n1\\uuid={11111111-0000-0000-0000-000000000000}\n"
                  "2\\uuid={22222222-0000-0000-0000-000000000000}\nsize=2\n");
        load();
        save();
        QSettings file(path(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Profiles/size")).toInt(), 4);
        QCOMPARE(file.value(QStringLiteral("Profiles/2/uuid")).toString(),
            QStringLiteral("{22222222-0000-0000-0000-000000000000}"));
        QCOMPARE(file.value(QStringLiteral("Profiles/3/uuid")).toString(), QUuid().toString());
        QCOMPARE(file.value(QStringLiteral("Profiles/4/uuid")).toString(), QUuid().toString());
    }

    // A file without the GUI keys is rewritten at once: what was read must be what it holds.
    void rewriteKeepsWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QList<QUuid>>("profiles");
        QTest::addColumn<QStringList>("names");
        const QUuid none;
        // Entry 3 and the size are left out on purpose. Entry 4 still has to be found, so a gap
        // does not end the reading of profiles.
        const QByteArray guids = "[Profiles]\n1\\uuid=" + uuid(1).toString().toLatin1()
            + "\n2\\uuid=" + uuid(2).toString().toLatin1()
            + "\n4\\uuid=" + uuid(4).toString().toLatin1() + "\n";
        QTest::newRow("profiles without size")
            << guids << QList<QUuid> { uuid(1), uuid(2), none, uuid(4) } << QStringList();
        // QSettings splits an unquoted value at its commas into a list, so the name must be put
        // together again, blank included.
        QTest::newRow("unquoted comma in a name")
            << QByteArray("[Applications]\n1\\name=Power Tool, Pro.exe\n2\\name=x.exe\nsize=2\n")
            << QList<QUuid> { none, none, none, none }
            << QStringList { QStringLiteral("Power Tool, Pro.exe"), QStringLiteral("x.exe") };
        // Without a size the list of applications ends at the first gap: entry 3 is missing, so
        // gap.exe in entry 4 is not taken, unlike with the profiles.
        QTest::newRow("applications without size")
            << guids + "[Applications]\n1\\name=a.exe\n2\\name=b.exe\n4\\name=gap.exe\n"
            << QList<QUuid> { uuid(1), uuid(2), none, uuid(4) }
            << QStringList { QStringLiteral("a.exe"), QStringLiteral("b.exe") };
    }

    void rewriteKeepsWhatWasRead()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QList<QUuid>, profiles);
        QFETCH(QStringList, names);
        writeFile(ini);
        // The first pass reads the file made by hand and rewrites it; the second reads what that
        // rewrite left and must find the same.
        for (int pass = 0; pass < 2; ++pass) {
            load();
            // The ini text has no GUI section, so this line can only come from the rewrite.
            QVERIFY2(fileContent().contains("Style=Default"), "the file was not rewritten");
            for (int level = 0; level < 4; ++level)
                QCOMPARE(m_state.profiles[level].guid, profiles[level]);
            QStringList read;
            for (const AppEntry &app : qAsConst(m_apps))
                read << app.name;
            QCOMPARE(read, names);
        }
    }

    // A value to correct asks for a rewrite; a name in another encoding than UTF-8 would come
    // back from it as U+FFFD, so such a file stays as it is.
    void rewriteKeepsNamesInOtherEncodings_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("rewritten");
        // The literal is split because a hexadecimal escape takes in all hex digits that follow,
        // and the "e" of "e.exe" is one.
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                             "e.exe")
                               << true;
        QTest::newRow("Latin-1") << QByteArray("Gr\xfc\xdf"
                                               "e.exe")
                                 << false;
        // 0xC3 opens a two-byte character in UTF-8 and the second byte is missing, so this name
        // does not decode either.
        QTest::newRow("UTF-8 cut off") << QByteArray("Gr\xc3") << false;
    }

    void rewriteKeepsNamesInOtherEncodings()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, rewritten);
        // "maybe" is the value that asks for a rewrite. The name then decides whether the rewrite
        // may happen.
        writeFile("[GUI]\nIcons=maybe\nStyle=Modern\n[Applications]\n1\\name=" + name
            + "\n1\\mode=3\nsize=1\n");
        const QByteArray before = fileContent();
        load();
        QCOMPARE(m_apps.size(), 1);
        // The correction applies in memory in any case, even where the file has to keep "maybe".
        QCOMPARE(m_icons.on, true);
        QCOMPARE(fileContent() != before, rewritten);
        // The bytes of the name must be the same after the load, whether the file was rewritten or
        // not.
        QVERIFY(fileContent().contains(name));
        QCOMPARE(stored(QStringLiteral("GUI/Icons")).toString(),
            rewritten ? QStringLiteral("yes") : QStringLiteral("maybe"));
    }

    // Whatever else a shared settings file holds, the settings in it are read and survive a
    // rewrite.
    void oddFiles_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<int>("apps");
        QTest::newRow("garbage lines")
            << QByteArray("\x01\x02]]][[[\n=\n==x\n\\\\\n@Variant(\x01\xff)\n") << 2;
        QTest::newRow("invalid UTF-8") << QByteArray("[Junk]\nkey=\xff\xfe\xc3\x28\xe9\n") << 2;
        // Two entries are written but the size claims 100000, so the list is filled up to the
        // limit. The expected count also tells oddFiles() to write that size.
        QTest::newRow("size=100000") << QByteArray() << MaxApplications;
        // A comment line just within the size a shared settings file may have.
        QTest::newRow("almost 1 MiB")
            << "[Junk]\n;" + QByteArray(SharedSettings::MaxFileBytes / 2 - 1024, 'x') + "\n"
            << 2;
    }

    void oddFiles()
    {
        QFETCH(QByteArray, extra);
        QFETCH(int, apps);
        const QByteArray size = apps == MaxApplications ? "100000" : "2";
        // The extra bytes go in twice, before and after the settings. That is why the large row
        // uses half the limit less 1024: both copies together leave 2048 bytes for the rest.
        writeFile(extra + "\n" + kComplete
            + "\n[Applications]\n1\\name=chrome.exe\n1\\mode=3\n2\\name=game.exe\n"
              "2\\mode=2\n2\\always=false\nsize="
            + size + "\n" + extra);
        // The first pass reads the odd file and saves it, the second reads the saved one; both
        // must give the same settings.
        for (int pass = 0; pass < 2; ++pass) {
            load();
            QCOMPARE(m_icons.on, false);
            QCOMPARE(m_icons.stored, IconTheme::Classic);
            QCOMPARE(int(m_state.refreshSeconds), 10);
            QCOMPARE(m_state.profiles[0].guid, uuid(11111111));
            QCOMPARE(m_state.profiles[3].guid, uuid(33333333));
            // Stops the row on a wrong count, so the two entries read below exist.
            QCOMPARE(m_apps.size(), apps);
            QCOMPARE(m_apps[0].name, QStringLiteral("chrome.exe"));
            QCOMPARE(m_apps[1].name, QStringLiteral("game.exe"));
            QCOMPARE(m_apps[1].always, false);
            if (pass == 0)
                save();
        }
    }

    void loadRereadsChangesOfOtherProcesses()
    {
        // load() is not used here because it would open a new object. The point is that one open
        // object notices a file changed between two calls of loadSettings().
        writeFile(kComplete);
        m_state.settings = SharedSettings::open(path());
        loadSettings(m_state, m_icons);
        QByteArray changed = kComplete;
        changed.replace("Refresh=10", "Refresh=300");
        writeFile(changed);
        loadSettings(m_state, m_icons);
        m_state.settings.reset();
        QCOMPARE(int(m_state.refreshSeconds), 300);
    }

    void loadProfiles_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QList<QUuid>>("expected");
        const QUuid none;
        // Five entries with a matching size; the fifth has no level and must be ignored.
        const QString full = QStringLiteral("[Profiles]\n1\\uuid=%1\n2\\uuid=%2\n3\\uuid=%3\n"
                                            "4\\uuid=%4\n5\\uuid=%5\nsize=5\n")
                                 .arg(uuid(1).toString(), uuid(2).toString(), uuid(3).toString(),
                                     uuid(4).toString(), uuid(5).toString());
        QTest::newRow("more than four")
            << full << QList<QUuid> { uuid(1), uuid(2), uuid(3), uuid(4) };
        QTest::newRow("size two") << QStringLiteral("[Profiles]\n1\\uuid=%1\n2\\uuid=%2\nsize=2\n")
                                         .arg(uuid(1).toString(), uuid(2).toString())
                                  << QList<QUuid> { uuid(1), uuid(2), none, none };
        // Text that is no GUID gives a null one for its own level, and the entry after it is still
        // read.
        QTest::newRow("not a guid")
            << QStringLiteral("[Profiles]\n1\\uuid=hello\n2\\uuid=%1\nsize=2\n")
                   .arg(uuid(2).toString())
            << QList<QUuid> { none, uuid(2), none, none };
        QTest::newRow("no section") << QString() << QList<QUuid> { none, none, none, none };
    }

    void loadProfiles()
    {
        QFETCH(QString, ini);
        QFETCH(QList<QUuid>, expected);
        // A file of its own, so kelvo.ini plays no part. The local name hides the member function
        // path() from here on.
        const QString path = m_dir.filePath(QStringLiteral("profiles.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini.toUtf8());
        file.close();

        // Stale values must not survive a load.
        KelvoState state;
        for (SchemeInfo &profile : state.profiles)
            profile = { uuid(7), QStringLiteral("stale") };
        // The call after this needs the leading "::", since inside this class the plain name means
        // the test function itself.
        state.settings = SharedSettings::open(path);
        ::loadProfiles(state);
        for (int level = 0; level < 4; ++level) {
            QCOMPARE(state.profiles[level].guid, expected[level]);
            // loadProfiles() reads GUIDs only, so the name "stale" has to go even where the level
            // gets a new GUID.
            QVERIFY(state.profiles[level].name.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
