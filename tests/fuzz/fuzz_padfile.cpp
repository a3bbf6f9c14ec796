// The update description comes from the network: any bytes may arrive.
#include "fuzzcheck.h"
#include "padfile.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    const PadInfo info = readPad(&buffer);

    // A version counts only as a plain decimal; anything else is 0 and never newer.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const double number = versionNumber(info.version);
    FUZZ_CHECK(std::isfinite(number) && number >= 0);
    if (!plain.match(info.version).hasMatch())
        FUZZ_CHECK(number == 0 && !isNewerVersion(info.version, QStringLiteral("0")));
    FUZZ_CHECK(!isNewerVersion(info.version, info.version));

    // Entities may not blow a small text up without bound.
    FUZZ_CHECK(info.version.size() + info.url.size() <= 64 * (int(size) + 1024));

    // A name to store a download under never leaves its folder.
    const QString name = downloadFileName(QUrl(info.url));
    FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..")
        && name != QLatin1String("."));
    return 0;
}
