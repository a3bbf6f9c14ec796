// A key file in the list of installed programs may have been written by any other program.
#include "fuzzcheck.h"
#include "keyfileuninstall.h"
#include "uninstallentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString root = dir.path() + QLatin1Char('/');
    static KeyFileUninstallRegistry registry(root);
    static const QString key = QStringLiteral("Fuzzed");
    static const bool made = QDir().mkpath(registry.folder());
    FUZZ_CHECK(made);

    QFile file(registry.folder() + key + QLatin1String(".ini"));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    file.close();

    // Refused as a whole, or the six values, none longer than the 255 characters a reader takes.
    const QStringList values = UninstallEntry::read(registry, key);
    FUZZ_CHECK(values.isEmpty() || values.size() == UninstallEntry::valueNames().size());
    for (const QString &value : values)
        FUZZ_CHECK(value.size() <= 255);
    if (values.isEmpty())
        return 0;

    // What was read is what a rewrite stores and the next read gives.
    FUZZ_CHECK(UninstallEntry::write(registry, QStringList { key } + values));
    FUZZ_CHECK(UninstallEntry::read(registry, key) == values);
    return 0;
}
