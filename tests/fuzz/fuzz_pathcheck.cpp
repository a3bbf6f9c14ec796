// The installer's folder field: anything may be typed or pasted into it.
#include "fuzzcheck.h"
#include "pathcheck.h"

#include <QStringList>

#include <cstdint>

namespace {

// As the action page hands the folder on: trimmed, with '/' separators.
QString normalised(const QString &path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// Names Windows opens as devices whatever folder they are in, with or without one final dot.
bool isDevice(QString name)
{
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    name = name.toLower();
    static const QStringList fixed = { QStringLiteral("con"), QStringLiteral("prn"),
        QStringLiteral("aux"), QStringLiteral("nul"), QStringLiteral("conin$"),
        QStringLiteral("conout$"), QStringLiteral("clock$") };
    if (fixed.contains(name))
        return true;
    if (name.size() != 4
        || !(name.startsWith(QLatin1String("com")) || name.startsWith(QLatin1String("lpt"))))
        return false;
    const QChar n = name.at(3);
    return (n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0xb9) || n == QChar(0xb2)
        || n == QChar(0xb3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool backslashOnly = data[0] & 1;
    const bool network = data[0] & 2;
    const QString path = QString(reinterpret_cast<const QChar *>(data + 1), int((size - 1) / 2));

    isValidPathPart(path, data[0] & 4);
    // This system's own form: no crash is all it promises for any text.
    isValidPath(path, backslashOnly, network);
    if (!isValidWindowsPath(path, backslashOnly, network))
        return 0;

    FUZZ_CHECK(!backslashOnly || !path.contains(QLatin1Char('/')));
    // Admitting network paths only widens what passes.
    FUZZ_CHECK(isValidWindowsPath(path, backslashOnly, true));
    const QString p = normalised(path);
    FUZZ_CHECK(isValidWindowsPath(p, false, network));
    FUZZ_CHECK(
        isValidWindowsPath(p, false, network) == isValidWindowsPath(normalised(p), false, network));

    // The page appends the final '/' before it checks: then every component counts in full.
    if (!p.endsWith(QLatin1Char('/')) && isValidWindowsPath(p + QLatin1Char('/'), false, network)) {
        const QStringList parts = p.split(QLatin1Char('/'));
        for (const QString &part : parts)
            FUZZ_CHECK(!isDevice(part));
        if (p.startsWith(QLatin1String("//")))
            FUZZ_CHECK(parts.size() > 2 && !parts.at(2).isEmpty());
    }
    return 0;
}
