// The freedesktop side of the desktop shell: which desktop entries count as a program for a
// type, and which power settings program is found on PATH. Real files in temporary folders.

#include "xdgapplications.h"
#include "xdgdesktopshell.h"
#include "xdgpdfassociation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or unsets environment variables until destroyed.
class Environment
{
public:
    // Puts back what save() noted. An empty optional means the variable did not exist, so it is
    // unset again and not left as an empty string, which is a different state to code that asks
    // whether it is set.
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it->has_value())
                qputenv(it.key().constData(), **it);
            else
                qunsetenv(it.key().constData());
        }
    }
    void set(const char *name, const QString &value)
    {
        save(name);
        qputenv(name, value.toLocal8Bit());
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    // Keeps the value from before the first change only. With set("PATH", "a") and then
    // set("PATH", "b"), the second call finds the name already saved and returns, so the
    // destructor restores the original and not "a".
    void save(const char *name)
    {
        if (m_saved.contains(name))
            return;
        m_saved.insert(
            name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

// Creates the folders above the file as well, so that a test can name a deep path at once. Returns
// false as soon as a step fails; an existing file is overwritten.
bool writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
        return false;
    // Closing flushes the buffered content and ends the write access. Linux refuses to run a file
    // that is still open for writing, and several of these files are scripts that are started soon
    // after.
    file.close();
    // Adds the owner's execute bit to the permissions the file already has. Without the flag they
    // are left alone, which gives the tests a file that exists but cannot run.
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// The extra text lands at the end of the main group, so a bare "MimeType=..." line belongs to that
// group. Text that opens with its own group heading puts its keys there instead.
QByteArray viewerEntry(const QByteArray &extra)
{
    return "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n" + extra;
}

} // namespace

// Most tests build a folder tree in a QTemporaryDir and then point environment variables at it
// through Environment. Qt Test calls initTestCase() first wherever it is declared, and runs each
// test once per row of the _data slot of the same name.
class TestXdgDesktopShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startInstaller_data();
    void startInstaller();
    void initTestCase();
    void applicationFolders_data();
    void applicationFolders();
    void programForAType_data();
    void programForAType();
    void pdfAssociationIsADesktopEntry();
    void powerOptionsCommand_data();
    void powerOptionsCommand();
    void openerOnlyFromAbsolutePath_data();
    void openerOnlyFromAbsolutePath();
    void openerFailureReported_data();
    void openerFailureReported();
    void removeOldDownloads_data();
    void removeOldDownloads();

private:
    // A data folder that holds only the system's MIME database, which tells a type's aliases.
    QTemporaryDir m_mimeOnly;
};

void TestXdgDesktopShell::initTestCase()
{
    // Looked up while the real data folders are still in the environment, since the tests replace
    // them later. A hit such as /usr/share/mime/mime.cache gives the folder /usr/share/mime.
    const QString mime = QFileInfo(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                       QStringLiteral("mime/mime.cache")))
                             .path();
    QVERIFY2(mime != QLatin1String("."), "no MIME database (package shared-mime-info)");
    QVERIFY(m_mimeOnly.isValid());
    // Linking just this one folder lets m_mimeOnly stand in XDG_DATA_DIRS without bringing the
    // machine's own applications folder along. Otherwise a PDF viewer installed there would change
    // the results.
    QVERIFY(QFile::link(mime, m_mimeOnly.filePath(QStringLiteral("mime"))));
}

void TestXdgDesktopShell::applicationFolders_data()
{
    // The marker is needed because an empty string is a case of its own, tested by the "empty is
    // unset" row.
    QTest::addColumn<QString>("dataHome"); // "-": unset
    QTest::addColumn<QString>("dataDirs");
    QTest::addColumn<QStringList>("expected"); // HOME is /home/u
    // The entry "/b/" ends in a slash already and must not give "/b//applications/". The user's
    // folder comes first, then the others in the order listed.
    QTest::newRow("both set") << "/x/data"
                              << "/a:/b/"
                              << QStringList { "/x/data/applications/", "/a/applications/",
                                     "/b/applications/" };
    QTest::newRow("defaults") << "-"
                              << "-"
                              << QStringList { "/home/u/.local/share/applications/",
                                     "/usr/local/share/applications/", "/usr/share/applications/" };
    QTest::newRow("empty is unset")
        << ""
        << ""
        << QStringList { "/home/u/.local/share/applications/", "/usr/local/share/applications/",
               "/usr/share/applications/" };
    // The list splits into "share", "/a", an empty entry and "./b", of which only "/a" is
    // absolute. The relative data home is replaced by the default below HOME, not dropped.
    QTest::newRow("relative folders are ignored")
        << "data"
        << "share:/a::./b"
        << QStringList { "/home/u/.local/share/applications/", "/a/applications/" };
}

void TestXdgDesktopShell::applicationFolders()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, dataDirs);
    QFETCH(QStringList, expected);

    Environment environment;
    // A fixed home makes the default folder predictable, whoever runs the test.
    environment.set("HOME", QStringLiteral("/home/u"));
    if (dataHome == "-")
        environment.unset("XDG_DATA_HOME");
    else
        environment.set("XDG_DATA_HOME", dataHome);
    if (dataDirs == "-")
        environment.unset("XDG_DATA_DIRS");
    else
        environment.set("XDG_DATA_DIRS", dataDirs);
    // The leading :: is needed: inside the class the plain name means the test slot, which hides
    // the function under test.
    QCOMPARE(::applicationFolders(), expected);
}

void TestXdgDesktopShell::programForAType_data()
{
    QTest::addColumn<QStringList>("files"); // data folder ("home", "first", "second") + path
    // Runs parallel to "files": entry i here is the content of file i there, so both lists need
    // the same length.
    QTest::addColumn<QList<QByteArray>>("contents");
    QTest::addColumn<bool>("found");

    // The wanted type is second in its list, so a match must look past the first one.
    const QByteArray pdf = viewerEntry("MimeType=image/png;application/pdf;\n");
    QTest::newRow("user's entry") << QStringList { "home/viewer.desktop" }
                                  << QList<QByteArray> { pdf } << true;
    QTest::newRow("entry in a later folder")
        << QStringList { "second/viewer.desktop" } << QList<QByteArray> { pdf } << true;
    QTest::newRow("entry in a vendor subfolder")
        << QStringList { "first/vendor/viewer.desktop" } << QList<QByteArray> { pdf } << true;
    // The shared MIME database lists application/x-pdf as an alias of application/pdf. The row
    // also has blanks around the equals sign and no closing semicolon, and both must be accepted.
    QTest::newRow("declares an alias of the type")
        << QStringList { "first/viewer.desktop" }
        << QList<QByteArray> { viewerEntry("MimeType = application/x-pdf\n") } << true;
    // "application/pdfx" starts with the wanted type, so a comparison by prefix or substring would
    // wrongly find it. Only a whole list item counts.
    QTest::newRow("other types only")
        << QStringList { "first/viewer.desktop" }
        << QList<QByteArray> { viewerEntry("MimeType=image/png;application/pdfx;\n") } << false;
    QTest::newRow("not a desktop entry file")
        << QStringList { "first/viewer.txt" } << QList<QByteArray> { pdf } << false;
    QTest::newRow("hidden entry") << QStringList { "first/viewer.desktop" }
                                  << QList<QByteArray> { pdf + "Hidden=true\n" } << false;
    QTest::newRow("link, not an application")
        << QStringList { "first/viewer.desktop" }
        << QList<QByteArray> { "[Desktop Entry]\nType=Link\nURL=file:///x\n"
                               "MimeType=application/pdf;\n" }
        << false;
    // The extra text opens a second group, so its MimeType belongs to the print action and says
    // nothing about the application itself.
    QTest::newRow("type declared outside the main group")
        << QStringList { "first/viewer.desktop" }
        << QList<QByteArray> { viewerEntry("\n[Desktop Action print]\nName=Print\n"
                                           "MimeType=application/pdf;\n") }
        << false;
    // Both files have the id viewer.desktop, and the one in the earlier folder decides for that
    // id. It must do so even though it names no type, or the system's entry would show through
    // again.
    QTest::newRow("user's hidden copy takes the system's entry away")
        << QStringList { "home/viewer.desktop", "second/viewer.desktop" }
        << QList<QByteArray> { "[Desktop Entry]\nHidden=true\n", pdf } << false;
    // An entry's id is its path below the applications folder with each slash turned into a dash:
    // vendor/viewer.desktop becomes vendor-viewer.desktop. The hidden file in "first" therefore
    // covers the one in "second".
    QTest::newRow("same id through a vendor subfolder")
        << QStringList { "first/vendor-viewer.desktop", "second/vendor/viewer.desktop" }
        << QList<QByteArray> { "[Desktop Entry]\nHidden=true\n", pdf } << false;
    QTest::newRow("another id does not hide it")
        << QStringList { "home/other.desktop", "second/viewer.desktop" }
        << QList<QByteArray> { "[Desktop Entry]\nHidden=true\n", pdf } << true;
}

void TestXdgDesktopShell::programForAType()
{
    QFETCH(QStringList, files);
    QFETCH(QList<QByteArray>, contents);
    QFETCH(bool, found);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Environment environment;
    environment.set("XDG_DATA_HOME", dir.filePath("home"));
    // The order sets the precedence that the hiding rows rely on: "home" before "first" before
    // "second". The MIME folder comes last and adds no entries.
    environment.set("XDG_DATA_DIRS",
        dir.filePath("first") + ':' + dir.filePath("second") + ':' + m_mimeOnly.path());
    for (int i = 0; i < files.size(); ++i) {
        // Only the first slash splits off the data folder. "first/vendor/viewer.desktop" becomes
        // first/applications/vendor/viewer.desktop, because mid() keeps the slash and whatever
        // follows it.
        const qsizetype slash = files[i].indexOf(u'/');
        const QString path
            = dir.filePath(files[i].left(slash) + "/applications" + files[i].mid(slash));
        QVERIFY(writeFile(path, contents[i]));
    }
    QCOMPARE(hasApplicationFor(QStringLiteral("application/pdf")), found);
}

// The installer's PDF question has only the desktop entries to go by here.
void TestXdgDesktopShell::pdfAssociationIsADesktopEntry()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Environment environment;
    environment.set("XDG_DATA_HOME", dir.filePath("home"));
    environment.set("XDG_DATA_DIRS", dir.filePath("system") + ':' + m_mimeOnly.path());
    const XdgPdfAssociation pdf;
    QByteArray clsid;
    // These two answers stay negative on this platform, which leaves the desktop entries as the
    // sole source for the third.
    QVERIFY(!pdf.contentTypeClsid(&clsid));
    QVERIFY(pdf.openWithProgIds().isEmpty());
    QVERIFY(!pdf.desktopEntryForPdf());

    QVERIFY(writeFile(dir.filePath("system/applications/viewer.desktop"),
        viewerEntry("MimeType=application/pdf;\n")));
    // Asked of the same object that said no before the file was written, so the answer must be
    // looked up anew on each call and not remembered.
    QVERIFY(pdf.desktopEntryForPdf());
}

void TestXdgDesktopShell::powerOptionsCommand_data()
{
    // The mark is removed from the name before the file is created, so it never reaches the disk.
    QTest::addColumn<QStringList>("programs"); // folder/name; "!" before the name: not executable
    QTest::addColumn<QString>("path"); // ':'-separated, folders below the test folder
    QTest::addColumn<QString>("program"); // empty: none found
    QTest::addColumn<QStringList>("arguments");

    const QString gnome = QStringLiteral("gnome-control-center");
    const QString kde = QStringLiteral("systemsettings");
    const QString xfce = QStringLiteral("xfce4-power-manager-settings");
    QTest::newRow("GNOME's first")
        << QStringList { "b/" + xfce, "b/" + kde, "b/" + gnome } << "/a:/b"
        << "b/" + gnome << QStringList { "power" };
    // KDE's program is in the earlier PATH folder and still loses. The search must take one
    // program name through all folders before it tries the next name.
    QTest::newRow("the desktops' order, not PATH's")
        << QStringList { "a/" + kde, "b/" + gnome } << "/a:/b"
        << "b/" + gnome << QStringList { "power" };
    QTest::newRow("KDE's before Xfce's")
        << QStringList { "a/" + xfce, "b/" + kde } << "/a:/b"
        << "b/" + kde << QStringList { "kcm_powerdevilprofilesconfig" };
    QTest::newRow("Xfce's, without an argument") << QStringList { "b/" + xfce } << "/a:/b"
                                                 << "b/" + xfce << QStringList();
    QTest::newRow("a file that cannot run is no program")
        << QStringList { "a/!" + gnome, "b/" + xfce } << "/a:/b"
        << "b/" + xfce << QStringList();
    // The test folder is the current one, so "a" would lead to a real, executable GNOME program
    // there. Finding KDE's in the absolute folder shows that the relative entry was skipped.
    QTest::newRow("relative PATH folders do not count")
        << QStringList { "a/" + gnome, "b/" + kde } << "a:/b:."
        << "b/" + kde << QStringList { "kcm_powerdevilprofilesconfig" };
    QTest::newRow("only relative PATH folders")
        << QStringList { "a/" + gnome } << "a" << QString() << QStringList();
    QTest::newRow("none installed") << QStringList() << "/a:/b" << QString() << QStringList();
}

void TestXdgDesktopShell::powerOptionsCommand()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, path);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Taken by value, because the mark is cut out of the name below.
    for (QString file : programs) {
        const bool executable = !file.contains(u'!');
        file.remove(u'!');
        QVERIFY(writeFile(dir.filePath(file), "#!/bin/sh\n", executable));
    }
    // Relative folders are taken from the test folder; absolute ones are below it.
    const QString savedCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QStringList folders;
    // "/a:/b" becomes two folders inside the temporary one, while "a" and "." stay as they are and
    // depend on the current folder.
    for (const QString &folder : path.split(u':'))
        folders << (folder.startsWith(u'/') ? dir.path() + folder : folder);
    Environment environment;
    environment.set("PATH", folders.join(u':'));

    // Filled with a known word so that a failed search can be shown to leave both outputs alone.
    QString foundProgram = QStringLiteral("untouched");
    QStringList foundArguments { QStringLiteral("untouched") };
    const bool found = XdgDesktopShell().powerOptionsCommand(&foundProgram, &foundArguments);
    // Set back before the comparisons, since a failed QCOMPARE returns from the function at once
    // and would leave later tests in a folder that is about to be deleted.
    QDir::setCurrent(savedCurrent);

    QCOMPARE(found, !program.isEmpty());
    if (found) {
        QCOMPARE(foundProgram, dir.filePath(program));
        QCOMPARE(foundArguments, arguments);
    } else {
        QCOMPARE(foundProgram, QStringLiteral("untouched"));
        QCOMPARE(foundArguments, QStringList { "untouched" });
    }
}

void TestXdgDesktopShell::openerOnlyFromAbsolutePath_data()
{
    QTest::addColumn<QString>("path"); // "/x": the folder with the real opener
    QTest::addColumn<bool>("opened");
    // The current folder is "cwd", which holds a planted opener. The search must pass over it and
    // go on to the absolute folder, not give up.
    QTest::newRow("current folder first") << ".:/x" << true;
    // An empty PATH entry traditionally means the current folder, so it has to be skipped just
    // like ".".
    QTest::newRow("empty entry first") << "::/x" << true;
    // Here "x" means cwd/x, which has a planted opener too. With no absolute entry left, opening
    // must fail.
    QTest::newRow("relative entries only") << ".:x" << false;
}

// A user started from a folder another user can write to: an xdg-open planted there never runs.
void TestXdgDesktopShell::openerOnlyFromAbsolutePath()
{
    QFETCH(QString, path);
    QFETCH(bool, opened);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ran = dir.filePath("ran");
    // Builds a script that notes who ran and which document it was given. It writes to a second
    // name and then renames, so the file the test waits for appears with its full content. PATH
    // holds only test folders by then, hence the absolute path of mv.
    const auto opener = [&](const QByteArray &who) {
        return "#!/bin/sh\nprintf %s \"" + who + ":$1\" > '" + ran.toUtf8() + ".tmp' && /bin/mv '"
            + ran.toUtf8() + ".tmp' '" + ran.toUtf8() + "'\n";
    };
    QVERIFY(writeFile(dir.filePath("x/xdg-open"), opener("absolute"), true));
    QVERIFY(writeFile(dir.filePath("cwd/xdg-open"), opener("planted"), true));
    QVERIFY(writeFile(dir.filePath("cwd/x/xdg-open"), opener("planted"), true));
    const QString document = dir.filePath("manual.pdf");
    QVERIFY(writeFile(document, "%PDF-1.4\n%%EOF\n"));
    // With a viewer for the type in place, a refusal to open cannot come from a lack of one.
    QVERIFY(writeFile(dir.filePath("home/applications/viewer.desktop"),
        viewerEntry("MimeType=application/pdf;\n")));

    Environment environment;
    environment.set("XDG_DATA_HOME", dir.filePath("home"));
    environment.set("XDG_DATA_DIRS", m_mimeOnly.path());
    // For ".:/x" this puts the real folder after the dot. ".:x" contains no "/x" and stays fully
    // relative.
    environment.set("PATH", QString(path).replace("/x", dir.filePath("x")));
    const QString savedCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.filePath("cwd")));
    const bool started = XdgDesktopShell().openDocument(document, {});
    QDir::setCurrent(savedCurrent);

    QCOMPARE(started, opened);
    if (!opened) {
        // A planted opener would run in another process and leave its mark a little later, so its
        // absence is checked only after a pause.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(ran));
        return;
    }
    QTRY_VERIFY(QFile::exists(ran));
    QFile file(ran);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text shows both that the opener from the absolute folder ran and that the document's
    // path arrived as its first argument.
    QCOMPARE(QString::fromUtf8(file.readAll()), "absolute:" + document);
}

void TestXdgDesktopShell::openerFailureReported_data()
{
    QTest::addColumn<QByteArray>("body"); // the opener's script after "#!/bin/sh"
    QTest::addColumn<bool>("failed");
    // xdg-open without the desktop's tools, or without a program that takes the type.
    QTest::newRow("no method available") << QByteArray("exit 3") << true;
    // The shell kills itself here, so the opener ends by a signal and not with an exit code. That
    // must count as a failure too.
    QTest::newRow("viewer crashed") << QByteArray("kill -SEGV $$") << true;
    QTest::newRow("viewer opened and closed") << QByteArray("exit 0") << false;
}

// The opener starts fine and only its exit code tells that nothing opened.
void TestXdgDesktopShell::openerFailureReported()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, failed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Despite its name, the file is made before the body runs, so it shows that the opener was
    // started. The redirection needs no outside program, which matters because PATH holds only the
    // test's bin folder.
    const QString ended = dir.filePath("ended");
    QVERIFY(writeFile(dir.filePath("bin/xdg-open"),
        "#!/bin/sh\n: > '" + ended.toUtf8() + "'\n" + body + "\n", true));
    const QString document = dir.filePath("manual.pdf");
    QVERIFY(writeFile(document, "%PDF-1.4\n%%EOF\n"));
    QVERIFY(writeFile(dir.filePath("home/applications/viewer.desktop"),
        viewerEntry("MimeType=application/pdf;\n")));
    Environment environment;
    environment.set("XDG_DATA_HOME", dir.filePath("home"));
    environment.set("XDG_DATA_DIRS", m_mimeOnly.path());
    environment.set("PATH", dir.filePath("bin"));

    int reports = 0;
    // The shell object is a temporary and is gone when this statement ends. The report has to
    // arrive without it, while "reports", captured by reference, lives until the test returns.
    QVERIFY(XdgDesktopShell().openDocument(document, [&reports] { ++reports; }));
    QTRY_VERIFY(QFile::exists(ended));
    if (failed) {
        QTRY_COMPARE(reports, 1);
    } else {
        // The exit is seen through the event loop: give it the time a failure would take.
        QTest::qWait(300);
        QCOMPARE(reports, 0);
    }
}

void TestXdgDesktopShell::removeOldDownloads_data()
{
    QTest::addColumn<QString>("name");
    // The words steer the test: "old" at the start sets the time back, and phrases such as "link
    // inside" or "0755" are searched for to choose what is built.
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("removed");
    const QString ours = QStringLiteral("kelvaro-update-aB3dE9");
    QTest::newRow("left download") << ours << "old" << true;
    QTest::newRow("link inside, its target stays") << ours << "old, link inside" << true;
    QTest::newRow("recent download") << ours << "recent" << false;
    // One character short of the six that follow the prefix in the other names, so the name does
    // not have the shape of a download folder.
    QTest::newRow("five characters") << "kelvaro-update-aB3dE"
                                     << "old" << false;
    QTest::newRow("another prefix") << "kelvaro-other-aB3dE9"
                                    << "old" << false;
    QTest::newRow("open to others") << ours << "old, mode 0755" << false;
    QTest::newRow("subfolder inside") << ours << "old, subfolder inside" << false;
    QTest::newRow("link to a download") << ours << "old, reached through a link" << false;
    QTest::newRow("file of that name") << ours << "file" << false;
    QTest::newRow("another user's") << ours << "old, another user's" << false;
}

// The temporary folder is shared: only this user's own download folders go, nothing that a link
// or another user put there.
void TestXdgDesktopShell::removeOldDownloads()
{
    QFETCH(QString, name);
    QFETCH(QString, shape);
    QFETCH(bool, removed);
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Creating a folder as someone else takes root's rights, so an ordinary run skips this one
    // row.
    if (shape.contains("another user's") && (geteuid() != 0 || setpriv.isEmpty()))
        QSKIP("needs root and setpriv to act as another user");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir makes its folder private to its owner. The other user must be able to pass
    // through it to reach the shared folder inside.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther));
    // Shared like /tmp: everyone may create, only the owner may remove.
    const QString tmp = dir.filePath("tmp");
    QVERIFY(QDir().mkdir(tmp));
    // Set with chmod because the mode given at creation is cut down by the umask, and Qt's
    // permission flags have no sticky bit.
    QCOMPARE(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
    const QString outside = dir.filePath("outside");
    QVERIFY(writeFile(outside + "/setup", "kept"));
    const QString planted = tmp + u'/' + name;
    const QString hours = QStringLiteral("2 hours ago");

    if (shape == "file") {
        QVERIFY(writeFile(planted, "kept"));
    } else if (shape.contains("reached through a link")) {
        QVERIFY(QFile::link(outside, planted));
    } else if (shape.contains("another user's")) {
        // The folder has the right name, mode and age, so its owner is the only thing that can
        // save it. The path travels as $1, which keeps it out of the script text, and touch comes
        // last because adding the file renews the folder's time.
        QCOMPARE(QProcess::execute(setpriv,
                     { "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
                         "mkdir -m 700 \"$1\" && echo x > \"$1/setup\" && touch -d '" + hours
                             + "' \"$1\"",
                         "sh", planted }),
            0);
    } else {
        QVERIFY(writeFile(planted + "/setup", "#!/bin/sh\n"));
        QVERIFY(writeFile(planted + "/setup.sig", "signature"));
        if (shape.contains("link inside"))
            QVERIFY(QFile::link(outside + "/setup", planted + "/link"));
        if (shape.contains("subfolder inside"))
            QVERIFY(writeFile(planted + "/sub/file", "x"));
        QCOMPARE(
            ::chmod(QFile::encodeName(planted).constData(), shape.contains("0755") ? 0755 : 0700),
            0);
    }
    // Done after the folder is filled, since each new entry would make it recent again. The -h
    // option ages a link itself and not the folder it points to.
    if (shape.startsWith("old") && !shape.contains("another user's"))
        QCOMPARE(QProcess::execute("touch", { "-h", "-d", hours, planted }), 0);
    // The target of a link is old too: only the link keeps it.
    QCOMPARE(QProcess::execute("touch", { "-d", hours, outside }), 0);

    XdgDesktopShell shell;
    // The result counts the folders removed: one planted folder gives 1 when it goes and 0 when it
    // stays.
    QCOMPARE(shell.removeOldDownloads(tmp, "kelvaro-update-", 3600), removed ? 1 : 0);
    struct stat st;
    // lstat looks at the name itself and does not follow it, so a planted link is judged as a
    // link.
    QCOMPARE(::lstat(QFile::encodeName(planted).constData(), &st) == 0, !removed);
    // The comparison above has passed, so "st" is filled whenever the entry was to stay. A folder
    // that is kept must keep its content too, not just be left standing empty.
    if (!removed && S_ISDIR(st.st_mode))
        QVERIFY(QFile::exists(planted + "/setup"));
    // Checked for every row: a link may be removed along with its folder, but the file behind it
    // must never be deleted or changed.
    QFile target(outside + "/setup");
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("kept"));
}

namespace {
// Fixed answers handed to XdgDesktopShell by address, so the route it takes does not depend on the
// account that runs the test.
bool isAdministrator() { return true; }
bool isUser() { return false; }
} // namespace

void TestXdgDesktopShell::startInstaller_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("elevationExists");
    QTest::addColumn<bool>("installerExists");
    QTest::addColumn<QString>("expected"); // what ran: "elevated", "direct" or nothing
    QTest::newRow("user: through the elevation program") << false << true << true << "elevated";
    // The elevation program is there but must not be used by someone who already has the rights.
    QTest::newRow("administrator: directly") << true << true << true << "direct";
    QTest::newRow("no elevation program: directly") << false << false << true << "direct";
    QTest::newRow("installer missing") << false << true << false << "";
}

void TestXdgDesktopShell::startInstaller()
{
    QFETCH(bool, administrator);
    QFETCH(bool, elevationExists);
    QFETCH(bool, installerExists);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString ran = dir.filePath("ran");
    const QString elevation = dir.filePath("elevate");
    // Notes "elevated" and runs the installer, which notes "direct" unless told it was elevated.
    if (elevationExists)
        // Like pkexec: a fresh environment, then the command it was given.
        QVERIFY(writeFile(
            elevation, "#!/bin/sh\nunset DISPLAY XAUTHORITY\nELEVATED=1 exec \"$@\"\n", true));
    // The blank in the folder's name shows that the path is passed as one argument and is never
    // split.
    const QString installer = dir.filePath("download folder/setup");
    if (installerExists) {
        // Written without the execute bit, so the start only works if startInstaller() sets it.
        // The script reports how it was started, its current folder and the two display variables,
        // and the rename makes the report appear complete.
        QVERIFY(writeFile(installer,
            "#!/bin/sh\n[ \"$ELEVATED\" = 1 ] && w=elevated || w=direct\n"
            "printf %s \"$w:$(pwd):$DISPLAY:$XAUTHORITY\" > '"
                + ran.toUtf8() + ".tmp' && mv '" + ran.toUtf8() + ".tmp' '" + ran.toUtf8()
                + "'\n"));
        // Group and others could write it: starting takes that away.
        QVERIFY(QFile::setPermissions(installer,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                | QFile::ReadOther | QFile::WriteOther));
    }

    // The installer's window opens on the display of whoever started it.
    qputenv("DISPLAY", ":77");
    // The elevation script clears both variables, so they can reach an elevated installer only
    // through the command it is given. The blank in this value would break a command that was
    // joined without quoting.
    qputenv("XAUTHORITY", dir.filePath("auth with blank").toUtf8());
    XdgDesktopShell shell(elevation, administrator ? &isAdministrator : &isUser);
    QCOMPARE(shell.startInstaller(installer), !expected.isEmpty());
    if (expected.isEmpty()) {
        QTest::qWait(200);
        QVERIFY(!QFile::exists(ran));
        return;
    }
    // Qt keeps one hex digit each for owner, current user, group and others. Mode 0700 reads as
    // 0x7700 when the owner asks, so the last two digits must be zero.
    QCOMPARE(QFileInfo(installer).permissions() & 0x7777,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
            | QFile::ExeUser);
    // The installer runs as a process of its own, and startInstaller() may return before the
    // report exists. For a direct start it reads "direct:<folder>/download
    // folder::77:<folder>/auth with blank", where the doubled colon is a separator followed by the
    // display's own.
    QTRY_VERIFY(QFile::exists(ran));
    QFile file(ran);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Started in the installer's own folder.
    QCOMPARE(QString::fromUtf8(file.readAll()),
        expected + ":" + QFileInfo(installer).path() + "::77:" + dir.filePath("auth with blank"));
}

// Gives the tests an event loop without a window system, so they run on a machine with no display
// and the made-up DISPLAY value does not disturb them.
QTEST_GUILESS_MAIN(TestXdgDesktopShell)
#include "tst_xdgdesktopshell.moc"
