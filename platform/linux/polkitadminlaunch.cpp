/*
 * Writes and removes polkit action files, and builds the command that starts a program through
 * pkexec. allow() turns a rule into XML with policyText() and puts it in the action folder below
 * m_root; revoke() deletes it by the same id. linkCommand() gives the matching start command.
 * allow() and linkCommand() both ask hasPkexec() afresh, so without pkexec the one writes nothing
 * and the other names the program directly.
 */
#include "polkitadminlaunch.h"

#include "desktopentrylinks.h"
#include "posixfoldertree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

// The slash is added because actionFolder() appends a relative path: "/srv/test" becomes
// "/srv/test/", while "/" stays as it is.
PolkitAdminLaunch::PolkitAdminLaunch(const QString &root, const QString &pkexec)
    : m_root(root.endsWith(u'/') ? root : root + u'/')
    , m_pkexec(pkexec)
{
}

QString PolkitAdminLaunch::actionFolder() const
{
    return m_root + QLatin1String("usr/share/polkit-1/actions/");
}

QString PolkitAdminLaunch::actionFile(const QString &id) const
{
    return actionFolder() + id + QLatin1String(".policy");
}

// Relative paths are refused, so the result does not depend on the current folder.
bool PolkitAdminLaunch::hasPkexec() const
{
    const QFileInfo info(m_pkexec);
    return !m_pkexec.isEmpty() && info.isAbsolute() && info.isFile() && info.isExecutable();
}

// The id becomes a file name in actionFile(), so leaving out '/' and a leading dot keeps the file
// directly inside the action folder and visible.
bool PolkitAdminLaunch::isValidId(const QString &id)
{
    if (id.isEmpty() || id.startsWith(u'.') || id.endsWith(u'.'))
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
                || u == '-'))
            return false;
    }
    return true;
}

QByteArray PolkitAdminLaunch::policyText(const AdminRule &rule)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral(
        "<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD PolicyKit Policy Configuration "
        "1.0//EN\" \"http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd\">"));
    xml.writeStartElement(QStringLiteral("policyconfig"));
    if (!rule.vendor.isEmpty())
        xml.writeTextElement(QStringLiteral("vendor"), rule.vendor);
    if (!rule.vendorUrl.isEmpty())
        xml.writeTextElement(QStringLiteral("vendor_url"), rule.vendorUrl);
    xml.writeStartElement(QStringLiteral("action"));
    xml.writeAttribute(QStringLiteral("id"), rule.id);
    // Writes one element per language. An empty key marks the untranslated text and gets no
    // xml:lang, which makes it the default.
    const auto texts = [&xml](const QString &element, const QMap<QString, QString> &byLanguage) {
        for (auto it = byLanguage.cbegin(); it != byLanguage.cend(); ++it) {
            xml.writeStartElement(element);
            if (!it.key().isEmpty())
                xml.writeAttribute(QStringLiteral("xml:lang"), it.key());
            xml.writeCharacters(it.value());
            xml.writeEndElement();
        }
    };
    texts(QStringLiteral("description"), rule.description);
    texts(QStringLiteral("message"), rule.message);
    xml.writeStartElement(QStringLiteral("defaults"));
    // auth_admin asks for an administrator's password at each start; unlike auth_admin_keep, it
    // does not remember the answer for a while.
    xml.writeTextElement(QStringLiteral("allow_any"), QStringLiteral("auth_admin"));
    xml.writeTextElement(QStringLiteral("allow_inactive"), QStringLiteral("auth_admin"));
    xml.writeTextElement(QStringLiteral("allow_active"), QStringLiteral("auth_admin"));
    xml.writeEndElement();
    const auto annotate = [&xml](const char *key, const QString &value) {
        xml.writeStartElement(QStringLiteral("annotate"));
        xml.writeAttribute(QStringLiteral("key"), QLatin1String(key));
        xml.writeCharacters(value);
        xml.writeEndElement();
    };
    // pkexec picks the action whose path equals the program it is asked to start, so this must be
    // the same path linkCommand() is given.
    annotate("org.freedesktop.policykit.exec.path", rule.program);
    // Keeps DISPLAY and XAUTHORITY, which the installer's window needs.
    annotate("org.freedesktop.policykit.exec.allow_gui", QStringLiteral("true"));
    xml.writeEndElement(); // action
    xml.writeEndElement(); // policyconfig
    xml.writeEndDocument();
    return text;
}

bool PolkitAdminLaunch::allow(const AdminRule &rule)
{
    // Without pkexec the entry starts the program directly and nothing reads the rule.
    if (!hasPkexec())
        return true;
    if (!isValidId(rule.id) || !QFileInfo(rule.program).isAbsolute())
        return false;
    const QString folder = actionFolder();
    if (!PosixFolderTree(m_root).makeFolders(folder, 0755))
        return false;
    const QString file = actionFile(rule.id);
    // A link here would have the rule written wherever it points.
    if (QFileInfo(file).isSymLink() && !QFile::remove(file))
        return false;
    // The text goes to a temporary file that commit() renames into place, so polkit does not see
    // half a rule. A failed write makes commit() return false.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(policyText(rule));
    // Readable by everyone, because the polkit daemon may run as a user other than the file's
    // owner.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther);
    return out.commit();
}

bool PolkitAdminLaunch::revoke(const QString &id)
{
    if (!isValidId(id))
        return false;
    const QString file = actionFile(id);
    const QFileInfo info(file);
    // exists() follows links and is false for a dangling one, so the link is tested separately. A
    // rule already gone counts as success, which lets a removal be repeated.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(file);
}

void PolkitAdminLaunch::linkCommand(
    const QString &program, QString *target, QString *arguments) const
{
    // Clearing matters because the caller's string may hold earlier arguments.
    if (!hasPkexec()) {
        *target = program;
        arguments->clear();
        return;
    }
    *target = m_pkexec;
    *arguments = DesktopEntryLinks::quoteExecArgument(program);
}
