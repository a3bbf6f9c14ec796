#include "productinfo.h"

#include <QFile>

namespace Product {
const char *const setupTitle = "Ostrafen Engineering Setup";
const char *const companyName = "Ostrafen Engineering";
const char *const productName = "Kelvaro";
const char *const shortName = "kelvo";
const char *const productVersion = KELVARO_VERSION;
const char *const setupRuleId = "com.ostrafenengineering.kelvaro.setup";

QString companyUrl() { return QStringLiteral(KELVARO_COMPANY_URL); }

// The file names as the build makes them (KELVARO_EXE_SUFFIX: ".exe" on Windows, empty
// elsewhere; a library name is empty where that part is linked into kelvo).
QStringList setupFiles() { return { QStringLiteral("setup" KELVARO_EXE_SUFFIX) }; }

QStringList programFiles()
{
    QStringList files { QStringLiteral("kelvo" KELVARO_EXE_SUFFIX) };
    // kelvo's windowed part and its update check, loaded from the program folder.
    for (const char *library : { KELVARO_GUI_LIBRARY, KELVARO_UPDATE_LIBRARY }) {
        if (*library)
            files << QLatin1String(library);
    }
    files << QStringLiteral("kelvo_en.pdf") << QStringLiteral("kelvo_de.pdf");
    return files;
}
QStringList licenseTexts()
{
    QStringList texts { QString() };
    for (const char *language : { "en", "de" }) {
        QFile file(QStringLiteral(":/licenses/license_%1.html").arg(QLatin1String(language)));
        texts.append(
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    }
    return texts;
}
} // namespace Product

int parseVersion(const QString &text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0 || text.count(QLatin1Char('.')) != 1 || text.size() - dot - 1 != 2)
        return 0;
    QString digits = text;
    digits.remove(dot, 1);
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    return ok && value >= 100 ? value : 0;
}

QString formatVersion(int version)
{
    if (version < 100)
        return QString();
    return QStringLiteral("%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
}
