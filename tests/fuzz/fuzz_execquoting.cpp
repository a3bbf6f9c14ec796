// A link's target may be any path: quoted into a desktop entry's Exec key, it must reach the
// program unchanged, with nothing expanded and no argument split off.
#include "desktopentrylinks.h"
#include "fuzzcheck.h"

#include <cstdint>

namespace {

// The string escapes of a desktop entry value.
QString unescapeValue(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            out += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            FUZZ_CHECK(false); // no other escape exists
        }
    }
    return out;
}

// Splits an Exec value as a launcher does: blanks separate arguments, double quotes keep them
// together, inside quotes a backslash takes the next of " ` $ \ literally, and "%%" is a '%'.
QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == u' ') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            inArgument = true;
            for (++i;; ++i) {
                FUZZ_CHECK(i < exec.size()); // a quote is always closed
                const QChar q = exec.at(i);
                if (q == u'"')
                    break;
                if (q == u'\\') {
                    FUZZ_CHECK(i + 1 < exec.size());
                    const QChar next = exec.at(++i);
                    FUZZ_CHECK(next == u'"' || next == u'`' || next == u'$' || next == u'\\');
                    current += next;
                } else {
                    // Unescaped, these would be taken by the shell a launcher may use.
                    FUZZ_CHECK(q != u'`' && q != u'$');
                    if (q == u'%') {
                        FUZZ_CHECK(i + 1 < exec.size() && exec.at(i + 1) == u'%');
                        ++i;
                    }
                    current += q;
                }
            }
        } else {
            FUZZ_CHECK(c != u'%' || (i + 1 < exec.size() && exec.at(i + 1) == u'%'));
            if (c == u'%')
                ++i;
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A path holds no NUL; any other text, as the system hands it over, may come.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (bytes.contains('\0'))
        return 0;
    ShellLink link;
    link.target = QString::fromUtf8(bytes);

    const QString text = QString::fromUtf8(DesktopEntryLinks::entryText(link, QStringLiteral("L")));
    const QStringList lines = text.split(u'\n');
    QStringList execLines;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Exec=")))
            execLines.append(line.mid(5));
    }
    // The target cannot break out of its line and add keys of its own.
    FUZZ_CHECK(execLines.size() == 1);
    FUZZ_CHECK(!execLines.constFirst().startsWith(u' '));

    QStringList arguments = execArguments(unescapeValue(execLines.constFirst()));
    if (!arguments.isEmpty() && arguments.constFirst() == QLatin1String("xdg-open")
        && arguments.size() == 2)
        arguments.removeFirst();
    FUZZ_CHECK(arguments.size() == 1);
    FUZZ_CHECK(arguments.constFirst() == link.target);
    return 0;
}
