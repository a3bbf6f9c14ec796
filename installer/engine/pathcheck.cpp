#include "pathcheck.h"

#include <QStringList>

namespace {

constexpr int kMaxDrivePath = 260;
constexpr int kMaxNetworkPath = 2048;

bool isDeviceName(const QString &name)
{
    static const char *const fixed[]
        = { "con", "prn", "aux", "nul", "conin$", "conout$", "clock$" };
    for (const char *device : fixed) {
        if (name.compare(QLatin1String(device), Qt::CaseInsensitive) == 0)
            return true;
    }
    if (name.size() != 4)
        return false;
    // Windows reads the superscript digits one to three as port numbers too.
    const QChar number = name.at(3);
    const bool portNumber = number.isDigit() || number == QChar(0xb9) || number == QChar(0xb2)
        || number == QChar(0xb3);
    return portNumber
        && (name.startsWith(QLatin1String("com"), Qt::CaseInsensitive)
            || name.startsWith(QLatin1String("lpt"), Qt::CaseInsensitive));
}

// Drops everything up to and including the first '/', all of it when there is none.
QString afterFirstSlash(const QString &rest)
{
    const int slash = int(rest.indexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : rest.mid(slash + 1);
}

} // namespace

bool isValidPathPart(const QString &rest, bool dotAllowed)
{
    const int slash = int(rest.indexOf(QLatin1Char('/')));
    const QString part = slash < 0 ? rest : rest.left(slash);
    if (part.isEmpty())
        return true;

    // Windows ignores a final dot, so "lpt1." names the device like "lpt1". A last
    // component is only compared once it ends with that dot: "con" may be half of a name
    // still being typed.
    const bool ownDot = part.endsWith(QLatin1Char('.'));
    if (slash >= 0 || ownDot) {
        const QString name = ownDot ? part.chopped(1) : part;
        if (isDeviceName(name))
            return false;
    }

    if (!dotAllowed && part.contains(QLatin1Char('.')))
        return false;
    if (part.startsWith(QLatin1Char(' ')) || part.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : part) {
        if (c.unicode() < 0x20 || QStringView(u"<>|\":\\*?").contains(c))
            return false;
    }
    return true;
}

bool isValidWindowsPath(const QString &path, bool backslashOnly, bool networkAllowed)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return true;
    if (backslashOnly && p.contains(QLatin1Char('/')))
        return false;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));

    QString rest;
    int plainParts = 0; // leading components where dots are refused
    const QChar first = p.at(0).toUpper();
    if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) {
        if (p.size() == 1)
            return true;
        if (p.size() < 3 || p.at(1) != QLatin1Char(':') || p.at(2) != QLatin1Char('/')
            || p.size() >= kMaxDrivePath)
            return false;
        rest = p.mid(3);
    } else if (first == QLatin1Char('/') && networkAllowed) {
        if (p.size() == 1)
            return true;
        if (p.at(1) != QLatin1Char('/') || p.size() >= kMaxNetworkPath)
            return false;
        rest = p.mid(2);
        // A network path names its server.
        if (rest.isEmpty() || rest.startsWith(QLatin1Char('/')))
            return false;
        plainParts = 2; // server and share
    } else {
        return false;
    }

    for (; !rest.isEmpty(); rest = afterFirstSlash(rest), --plainParts) {
        if (!isValidPathPart(rest, plainParts <= 0))
            return false;
    }
    return true;
}

bool isValidPosixPath(const QString &path, bool nativeOnly, bool networkAllowed)
{
    Q_UNUSED(networkAllowed); // no network path has a form of its own here
    Q_UNUSED(nativeOnly); // a '\\' is no separator, and no component may hold one
    const QString p = path.trimmed();
    if (p.isEmpty())
        return true;
    if (!p.startsWith(QLatin1Char('/')) || p.startsWith(QLatin1String("//")))
        return false;
    if (p.size() >= kMaxDrivePath)
        return false;
    for (QString rest = p.mid(1); !rest.isEmpty(); rest = afterFirstSlash(rest)) {
        if (!isValidPathPart(rest, true))
            return false;
    }
    return true;
}

bool isValidPath(const QString &path, bool backslashOnly, bool networkAllowed)
{
    return windowsPaths ? isValidWindowsPath(path, backslashOnly, networkAllowed)
                        : isValidPosixPath(path, backslashOnly, networkAllowed);
}

bool hasDotComponent(const QString &path)
{
    const QStringList parts
        = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QLatin1String(".")) || parts.contains(QLatin1String(".."));
}

bool isRootFolder(const QString &path)
{
    if (windowsPaths)
        return path.size() == 3 && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('/');
    return path == QLatin1String("/");
}
