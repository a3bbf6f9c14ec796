// kelvo.ctl lies in a folder every local user can write: any bytes may be in it.
#include "controlfile.h"
#include "fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

PlanLevel readBytes(const QString &folder, const QByteArray &bytes)
{
    QFile file(controlFilePath(folder));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    file.close();
    return readControlFile(folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    const PlanLevel level = readBytes(folder, bytes);
    FUZZ_CHECK(level <= Level::Red);

    // Only the first line counts, and of it at most 15 bytes.
    const QByteArray first15 = bytes.left(15);
    FUZZ_CHECK(readBytes(folder, first15) == level);
    const int lineBreak = int(first15.indexOf('\n'));
    if (lineBreak >= 0)
        FUZZ_CHECK(readBytes(folder, bytes.left(lineBreak + 1)) == level);

    // A level comes only from its word, however cased or padded.
    if (level != Level::Green) {
        const char *word = level == Level::Red ? "RED" : level == Level::Orange ? "ORANGE" : "BLUE";
        FUZZ_CHECK(first15.toUpper().trimmed().startsWith(word));
    }
    return 0;
}
