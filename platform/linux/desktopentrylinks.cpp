#include "desktopentrylinks.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The escapes every string value of a desktop entry takes.
QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    // A leading blank would be taken for the space around '='.
    if (out.startsWith(u' '))
        out.replace(0, 1, QLatin1String("\\s"));
    return out;
}

// Started directly only when it is a program; anything else opens with its associated
// program.
bool isProgram(const QString &target)
{
    const QFileInfo info(target);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString DesktopEntryLinks::fileSuffix() const { return QStringLiteral(".desktop"); }

QString DesktopEntryLinks::quoteExecArgument(const QString &argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        // A field code would be expanded even inside quotes.
        if (c == u'%')
            out += u'%';
        out += c;
    }
    out += u'"';
    return out;
}

QByteArray DesktopEntryLinks::entryText(const ShellLink &link, const QString &name)
{
    QString exec = isProgram(link.target) ? QString() : QStringLiteral("xdg-open ");
    exec += quoteExecArgument(link.target);
    if (!link.arguments.isEmpty()) {
        QString arguments = link.arguments;
        arguments.replace(u'%', QLatin1String("%%"));
        exec += u' ' + arguments;
    }

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QLatin1String("Name=") + escapeValue(name) + u'\n';
    if (!link.description.isEmpty())
        text += QLatin1String("Comment=") + escapeValue(link.description) + u'\n';
    text += QLatin1String("Exec=") + escapeValue(exec) + u'\n';
    if (!link.workingFolder.isEmpty())
        text += QLatin1String("Path=") + escapeValue(link.workingFolder) + u'\n';
    if (!link.iconFile.isEmpty())
        text += QLatin1String("Icon=") + escapeValue(link.iconFile) + u'\n';
    return text.toUtf8();
}

bool DesktopEntryLinks::save(const ShellLink &link, const QString &linkFile)
{
    const QFileInfo info(linkFile);
    if (!info.dir().exists())
        return false;
    // The saved file would take the place of what a link there points to: the link goes.
    if (info.isSymLink() && !QFile::remove(linkFile))
        return false;
    QSaveFile file(linkFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entryText(link, info.completeBaseName()));
    // Menus and autostart are read by every user.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther);
    return file.commit();
}
