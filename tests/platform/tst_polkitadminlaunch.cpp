/*
 * Checks that PolkitAdminLaunch writes, replaces, refuses and removes polkit action files, and
 * that it builds the right command for a menu entry. Each test makes its own QTemporaryDir, which
 * serves as the file system root and, except in one test, holds a stub pkexec, so the tests share
 * no state and can run in any order. ruleFor supplies the input, allow turns it into a policy
 * file, and readAction parses that file back into a map for comparison. Going through an XML
 * parser means the checks depend on the values and not on the layout of the file.
 */
#include "polkitadminlaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const char dtd[] = "/usr/share/polkit-1/policyconfig-1.dtd";

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    // A short write counts as failure too, so a test does not go on with a truncated file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // The executable bit is added to the permissions the file already has, so its read and write
    // bits stay.
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// The action's annotations and texts as polkit reads them ("description@de", ...).
QMap<QString, QString> readAction(const QString &path, QString *id)
{
    // A file that cannot be opened gives an empty map without an "error" key and leaves id
    // untouched; the caller then notices it by the id comparison.
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QXmlStreamReader xml(&file);
    // atEnd() also turns true after a parse error, so malformed XML ends the loop and is reported
    // below under "error".
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Copied because name() is only a view into the reader, and readElementText() moves the
        // reader on before the name is used as a key.
        const QString name = xml.name().toString();
        if (name == QLatin1String("action")) {
            *id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (name == QLatin1String("annotate")) {
            const QString key = xml.attributes().value(QLatin1String("key")).toString();
            values.insert(key, xml.readElementText());
        } else if (name == QLatin1String("description") || name == QLatin1String("message")
            || name == QLatin1String("allow_active") || name == QLatin1String("vendor")) {
            const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
            // Text without a language keeps the bare element name, so the German description lands
            // under "description@de" and cannot overwrite "description".
            values.insert(lang.isEmpty() ? name : name + u'@' + lang, xml.readElementText());
        }
    }
    if (xml.hasError())
        values.insert(QStringLiteral("error"), xml.errorString());
    return values;
}

AdminRule ruleFor(const QString &program)
{
    AdminRule rule;
    rule.id = QStringLiteral("com.example.kelvaro.setup");
    rule.program = program;
    // Contains characters that XML reserves, so the vendor comparison also proves escaping in
    // element text.
    rule.vendor = QStringLiteral("Maker & Sons <test>");
    rule.vendorUrl = QStringLiteral("https://maker.example/");
    // The empty key stands for the untranslated text, which is written without xml:lang.
    rule.description.insert(QString(), QStringLiteral("Install or uninstall"));
    rule.description.insert(QStringLiteral("de"), QStringLiteral("Installieren für alle"));
    rule.message.insert(QString(), QStringLiteral("Authentication is required"));
    return rule;
}

} // namespace

// Polkit actions below a temporary root, read back as polkit reads them, and the menu entry's
// command through a stand-in pkexec.
class TestPolkitAdminLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allowWritesTheAction_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/opt/Ostrafen Engineering/Kelvaro/setup";
        // The path has to come back from the parser character for character, including both kinds
        // of quotes and the non-ASCII letter.
        QTest::newRow("markup characters") << QString::fromUtf8("/opt/A&B <x> \"q\" 'a' Ä/setup");
    }

    void allowWritesTheAction()
    {
        QFETCH(QString, program);
        QTemporaryDir root;
        const QString pkexec = root.filePath("pkexec");
        // The stub exists before launch is constructed, so it does not matter whether the class
        // looks for pkexec then or later.
        QVERIFY(writeFile(pkexec, "#!/bin/sh\n", true));
        PolkitAdminLaunch launch(root.path(), pkexec);

        QVERIFY(launch.allow(ruleFor(program)));
        const QString file
            = root.path() + "/usr/share/polkit-1/actions/com.example.kelvaro.setup.policy";
        // The file name is appended directly, so actionFolder() has to end with a slash.
        QCOMPARE(launch.actionFolder() + "com.example.kelvaro.setup.policy", file);
        QString id;
        const QMap<QString, QString> action = readAction(file, &id);
        QVERIFY2(!action.contains("error"), qPrintable(action.value("error")));
        QCOMPARE(id, "com.example.kelvaro.setup");
        QCOMPARE(action.value("org.freedesktop.policykit.exec.path"), program);
        QCOMPARE(action.value("org.freedesktop.policykit.exec.allow_gui"), "true");
        QCOMPARE(action.value("vendor"), "Maker & Sons <test>");
        QCOMPARE(action.value("description"), "Install or uninstall");
        QCOMPARE(action.value("description@de"), QString::fromUtf8("Installieren für alle"));
        QCOMPARE(action.value("message"), "Authentication is required");
        // auth_admin asks for an administrator's authentication each time; auth_admin_keep would
        // remember it for a while.
        QCOMPARE(action.value("allow_active"), "auth_admin");
        // Polkit reads it as root, every user's entry names it.
        QCOMPARE(QFileInfo(file).permissions() & 0x7777,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ReadGroup | QFile::ReadOther);

        // Polkit's own document type, where the system has it.
        if (QFileInfo::exists(dtd) && !QStandardPaths::findExecutable("xmllint").isEmpty()) {
            QProcess check;
            check.start("xmllint", { "--noout", "--dtdvalid", dtd, file });
            QVERIFY(check.waitForFinished());
            QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        }

        QVERIFY(launch.revoke("com.example.kelvaro.setup"));
        QVERIFY(!QFileInfo::exists(file));
        // Revoking an action that is already gone still counts as success, so removal can be
        // repeated.
        QVERIFY(launch.revoke("com.example.kelvaro.setup"));
    }

    void linkAtTheActionIsReplaced()
    {
        QTemporaryDir root;
        const QString pkexec = root.filePath("pkexec");
        QVERIFY(writeFile(pkexec, "#!/bin/sh\n", true));
        const QString victim = root.filePath("victim");
        QVERIFY(writeFile(victim, "kept"));
        PolkitAdminLaunch launch(root.path(), pkexec);
        QVERIFY(QDir().mkpath(launch.actionFolder()));
        const QString file = launch.actionFolder() + "com.example.kelvaro.setup.policy";
        // The link sits exactly where allow will write. Opening that path for writing would follow
        // it and overwrite victim, so allow has to replace the link itself.
        QVERIFY(QFile::link(victim, file));

        QVERIFY(launch.allow(ruleFor("/opt/setup")));
        QVERIFY(!QFileInfo(file).isSymLink());
        QFile kept(victim);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));

        // A link left in its place goes, not what it points to.
        QVERIFY(QFile::remove(file) && QFile::link(victim, file));
        QVERIFY(launch.revoke("com.example.kelvaro.setup"));
        QVERIFY(!QFileInfo(file).isSymLink() && QFileInfo::exists(victim));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("program");
        QTest::newRow("empty id") << ""
                                  << "/opt/setup";
        // Joined to the action folder, this id would resolve to usr/share/etc/x.policy below the
        // root, outside polkit's folder.
        QTest::newRow("id with a slash") << "../../etc/x"
                                         << "/opt/setup";
        QTest::newRow("id with a blank") << "com.example setup"
                                         << "/opt/setup";
        // The id is valid here, so only the missing leading slash can cause the refusal.
        QTest::newRow("relative program") << "com.example.setup"
                                          << "opt/setup";
    }

    void refusals()
    {
        QFETCH(QString, id);
        QFETCH(QString, program);
        QTemporaryDir root;
        const QString pkexec = root.filePath("pkexec");
        QVERIFY(writeFile(pkexec, "#!/bin/sh\n", true));
        PolkitAdminLaunch launch(root.path(), pkexec);
        AdminRule rule = ruleFor(program);
        rule.id = id;
        QVERIFY(!launch.allow(rule));
        // The stub is still the only entry, so a refusal must come before any folder such as usr
        // is created.
        QCOMPARE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList { "pkexec" });
    }

    void unwritableFolderFails()
    {
        QTemporaryDir root;
        const QString pkexec = root.filePath("pkexec");
        QVERIFY(writeFile(pkexec, "#!/bin/sh\n", true));
        // A plain file in the path blocks creating the actions folder even for root, whom missing
        // write permission would not stop.
        QVERIFY(QDir().mkpath(root.filePath("usr/share")));
        // A file where the folder of actions belongs.
        QVERIFY(writeFile(root.filePath("usr/share/polkit-1"), "x"));
        PolkitAdminLaunch launch(root.path(), pkexec);
        QVERIFY(!launch.allow(ruleFor("/opt/setup")));
    }

    void withoutPkexecTheProgramStartsDirectly()
    {
        QTemporaryDir root;
        PolkitAdminLaunch launch(root.path(), root.filePath("no pkexec"));
        // Without pkexec there is nothing to authorise, so allow reports success and writes no
        // action.
        QVERIFY(launch.allow(ruleFor("/opt/setup")));
        QVERIFY(!QFileInfo::exists(launch.actionFolder()));
        // Both strings start non-empty to show that linkCommand overwrites them, clearing the
        // arguments too.
        QString target = "x";
        QString arguments = "x";
        launch.linkCommand("/opt/A $b/setup", &target, &arguments);
        QCOMPARE(target, "/opt/A $b/setup");
        QCOMPARE(arguments, QString());
    }

    void linkCommandGoesThroughPkexec()
    {
        QTemporaryDir root;
        const QString pkexec = root.filePath("pkexec");
        QVERIFY(writeFile(pkexec, "#!/bin/sh\n", true));
        PolkitAdminLaunch launch(root.path(), pkexec);
        QString target;
        QString arguments;
        // The blank requires double quotes, inside which $ becomes \$, and % is doubled because a
        // single one starts a field code in an Exec line.
        launch.linkCommand("/opt/A $b 100%/setup", &target, &arguments);
        QCOMPARE(target, pkexec);
        // Quoted as an Exec argument: pkexec gets the path exactly as the rule names it.
        QCOMPARE(arguments, "\"/opt/A \\$b 100%%/setup\"");
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPolkitAdminLaunch)
#include "tst_polkitadminlaunch.moc"
