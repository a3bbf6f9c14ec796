/*
 * Saves links with DesktopEntryLinks and decodes the written files independently, so results are
 * compared with the original paths and texts rather than with an expected encoding. Decoding has
 * two layers that must run in this order: readEntry undoes the string escapes of the file, then
 * execArguments undoes the quoting inside Exec. The tests share one temporary folder, where
 * makeFile creates the targets, and also cover file permissions, a missing folder and a symbolic
 * link already in the link's place.
 */
#include "desktopentrylinks.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main group of a desktop entry, its string values unescaped as a reader does.
QMap<QString, QString> readEntry(const QString &path)
{
    // Stays empty when the file cannot be opened, so a later comparison fails instead of the
    // reader. A key that occurs twice keeps its last value.
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool main = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(u'[')) {
            // Each group header decides anew, so keys of other groups are left out.
            main = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without an equals sign (-1) and lines with an empty key (0). Only the first
        // sign splits, so the value may contain more of them.
        if (!main || equals <= 0)
            continue;
        QString value;
        const QString escaped = line.mid(equals + 1);
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            QChar c = escaped[i];
            // Taking both characters in one step matters: two backslashes followed by n give a
            // backslash and the letter n, not a line break. A single backslash at the very end is
            // kept as it is.
            if (c == u'\\' && i + 1 < escaped.size()) {
                const QChar n = escaped[++i];
                c = n == u's'   ? u' '
                    : n == u'n' ? u'\n'
                    : n == u't' ? u'\t'
                    : n == u'r' ? u'\r'
                                : n;
            }
            value += c;
        }
        values.insert(line.left(equals), value);
    }
    return values;
}

// The program and arguments an Exec value starts, by the quoting rules of desktop entries.
QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument, which counts, from the blanks between arguments, which do
    // not.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Only inside quotes does a backslash make the next character literal; this has to be
            // tested before the closing quote, or an escaped quote would end the argument.
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = inArgument = true;
        } else if (c == u' ') {
            // A run of blanks adds nothing, because the flag is already off after the first one.
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    // Done after splitting, and from left to right without overlap: "100%% %%f %%%%u" becomes
    // "100% %f %%u".
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%%"), QLatin1String("%"));
    return arguments;
}

} // namespace

// Links written as desktop entries and read back the way a desktop reads them.
class TestDesktopEntryLinks : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The folder name is used as it stands and may have several levels. The execute permission is
    // what separates a program from a document in these tests. An empty string means the file
    // could not be created.
    QString makeFile(const QString &folder, const QString &name, bool program)
    {
        const QString path = m_dir.path() + u'/' + folder + u'/' + name;
        QDir().mkpath(m_dir.path() + u'/' + folder);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("#!/bin/sh\n");
        file.close();
        if (program)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup);
        return path;
    }

    // desktop-file-validate's complaints; empty when it accepts the file or is missing.
    static QString validatorErrors(const QString &path)
    {
        const QString tool
            = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (tool.isEmpty())
            return QString();
        QProcess validate;
        validate.start(tool, { path });
        validate.waitForFinished();
        const QString out = QString::fromUtf8(validate.readAllStandardOutput());
        // Complaints that are not errors, such as warnings, do not count while the exit code is 0.
        return validate.exitCode() == 0 && !out.contains(QLatin1String("error:")) ? QString() : out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void execStartsTheTargetAsItStands_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("program");
        QTest::addColumn<QStringList>("before"); // what Exec starts ahead of the target

        const QStringList none;
        const QStringList opener { QStringLiteral("xdg-open") };
        // The rows cover characters with a meaning inside a quoted Exec argument, the percent sign
        // of field codes, and blanks, which would split an unquoted path.
        QTest::newRow("plain") << "plain" << true << none;
        QTest::newRow("blanks") << "Program Files/Ostrafen Engineering" << true << none;
        QTest::newRow("double quote") << "say \"hi\"" << true << none;
        QTest::newRow("backtick") << "back`tick`" << true << none;
        QTest::newRow("dollar") << "$HOME and ${x}" << true << none;
        // The folder name holds one backslash and later two in a row. For each of them four in the
        // file are read as two by readEntry and as one by execArguments.
        QTest::newRow("backslash") << "back\\slash\\\\two" << true << none;
        QTest::newRow("percent") << "100% %f %%u" << true << none;
        QTest::newRow("single quote") << "it's" << true << none;
        QTest::newRow("all at once") << "a \"b\" `c` $d \\e %f 'g'" << true << none;
        // Without execute permission the target cannot be started itself, so the opener has to
        // come first.
        QTest::newRow("document") << "docs 50% $x" << false << opener;
    }

    void execStartsTheTargetAsItStands()
    {
        QFETCH(QString, folder);
        QFETCH(bool, program);
        QFETCH(QStringList, before);
        const QString target = makeFile(folder, program ? "kelvo" : "kelvo_en.pdf", program);
        QVERIFY(!target.isEmpty());
        // All rows save to this same path, so each row after the first also replaces an existing
        // entry.
        const QString linkFile = m_dir.path() + QStringLiteral("/Kelvaro.desktop");

        ShellLink link;
        link.target = target;
        // The slash at the end must come back unchanged in Path.
        link.workingFolder = QFileInfo(target).path() + u'/';
        DesktopEntryLinks links;
        QVERIFY(links.save(link, linkFile));

        const QMap<QString, QString> entry = readEntry(linkFile);
        // Comparing the whole list also catches a path broken into pieces or an extra argument.
        QCOMPARE(
            execArguments(entry.value(QStringLiteral("Exec"))), before + QStringList { target });
        QCOMPARE(entry.value(QStringLiteral("Path")), link.workingFolder);
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        // No name is set in the link, so it must come from the link file's name without its
        // suffix.
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Kelvaro"));
        const QString errors = validatorErrors(linkFile);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    void entryFields()
    {
        const QString target = makeFile(QStringLiteral("fields"), QStringLiteral("setup"), true);
        const QString linkFile = m_dir.path() + QStringLiteral("/fields/Uninstall Kelvaro.desktop");
        ShellLink link;
        link.target = target;
        // A raw line break would cut the value short, and the raw backslash would vanish, since
        // readEntry takes it with the blank after it as just a blank.
        link.description = QStringLiteral(" Removes\nKelvaro \\ all");
        DesktopEntryLinks links;
        QCOMPARE(links.fileSuffix(), QStringLiteral(".desktop"));
        QVERIFY(links.save(link, linkFile));

        const QMap<QString, QString> entry = readEntry(linkFile);
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Uninstall Kelvaro"));
        QCOMPARE(entry.value(QStringLiteral("Comment")), link.description);
        // With no working folder set, the key must be absent, not empty.
        QVERIFY(!entry.contains(QStringLiteral("Path")));
        // Qt reports the owner's rights a second time as those of the current user, so mode 0644
        // appears as 0x6644. The mask covers all four groups, so an unexpected execute bit fails
        // as well.
        QCOMPARE(QFile::permissions(linkFile) & 0x7777,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ReadGroup | QFile::ReadOther);
    }

    // Saving must fail without creating the folder on the way.
    void linkFolderMustExist()
    {
        ShellLink link;
        link.target = QStringLiteral("/bin/true");
        DesktopEntryLinks links;
        QVERIFY(!links.save(link, m_dir.path() + QStringLiteral("/missing/Kelvaro.desktop")));
        QVERIFY(!QFileInfo::exists(m_dir.path() + QStringLiteral("/missing")));
    }

    void aLinkInThePlaceIsReplaced()
    {
        const QString outside
            = makeFile(QStringLiteral("elsewhere"), QStringLiteral("precious"), false);
        const QString linkFile = m_dir.path() + QStringLiteral("/Planted.desktop");
        // Opening this path for writing would follow the link and overwrite the file outside, so
        // the entry has to take the place of the link itself.
        QVERIFY(QFile::link(outside, linkFile));
        ShellLink link;
        link.target = QStringLiteral("/bin/true");
        DesktopEntryLinks links;
        QVERIFY(links.save(link, linkFile));
        QVERIFY(!QFileInfo(linkFile).isSymLink());
        // This value has only its string escapes undone, so the quotes are still there: even a
        // path without special characters is quoted.
        QCOMPARE(
            readEntry(linkFile).value(QStringLiteral("Exec")), QStringLiteral("\"/bin/true\""));
        QFile precious(outside);
        QVERIFY(precious.open(QIODevice::ReadOnly));
        // These are the bytes makeFile wrote, so the link's old target was neither emptied nor
        // overwritten.
        QCOMPARE(precious.readAll(), QByteArray("#!/bin/sh\n"));
    }
};

// The tests need only a core application, so they run without a display.
QTEST_GUILESS_MAIN(TestDesktopEntryLinks)
#include "tst_desktopentrylinks.moc"
