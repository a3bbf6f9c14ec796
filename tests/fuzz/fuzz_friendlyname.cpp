// A scheme's FriendlyName is a registry value other programs may have written.
#include "fuzzcheck.h"
#include "resourcestrings.h"
#include "schemecatalogue.h"
#include "schemeregistry.h"

#include <cstdint>

namespace {

const QString kSuffix = QStringLiteral(" (recommended)");

// Answers from the input's first byte; remembers whether a string was loaded.
class FuzzResources : public ResourceStrings
{
public:
    explicit FuzzResources(std::uint8_t mode)
        : m_mode(mode)
    {
    }
    bool expandEnvironment(const QString &text, QString *expanded) const override
    {
        if (m_mode & 1)
            return false;
        *expanded = (m_mode & 2) ? text + QStringLiteral("/expanded") : text;
        return true;
    }
    bool loadString(const QString &, unsigned, QString *text) const override
    {
        static const QString texts[]
            = { QStringLiteral("Balanced"), QStringLiteral("Balanced (recommended)"),
                  QStringLiteral("A (recommended) (recommended)"), QStringLiteral("@x,-1,y") };
        if (!(m_mode & 4))
            return false;
        *text = texts[(m_mode >> 3) & 3];
        loaded = *text;
        return true;
    }
    mutable QString loaded;

private:
    std::uint8_t m_mode;
};

QString cut(const QString &name)
{
    const int at = int(name.indexOf(kSuffix));
    return at < 0 ? name : name.left(at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const FuzzResources resources(data[0]);
    FriendlyNameValue value;
    value.readable = true;
    // UTF-16 units as they come, so every character (NUL and lone surrogates too) can appear.
    value.raw = QString(reinterpret_cast<const QChar *>(data + 1), int((size - 1) / 2));

    const QString name = schemeFriendlyName(value, resources);

    FUZZ_CHECK(!name.contains(QChar(0)));
    FUZZ_CHECK(!name.contains(kSuffix));
    const QString raw = value.raw.left(int(value.raw.indexOf(QChar(0))));
    const QString whole = value.raw.contains(QChar(0)) ? raw : value.raw;
    if (!whole.startsWith(QLatin1Char('@'))) {
        FUZZ_CHECK(name == cut(whole));
        FUZZ_CHECK(resources.loaded.isNull());
    } else if (!resources.loaded.isNull()) {
        // Only a name with a module, a number and a fallback is looked up.
        FUZZ_CHECK(whole.count(QLatin1Char(',')) >= 2);
        FUZZ_CHECK(name == cut(resources.loaded));
    } else {
        const int last = int(whole.lastIndexOf(QLatin1Char(',')));
        FUZZ_CHECK(name == cut(last < 0 ? whole : whole.mid(last + 1)));
        if (last >= 0)
            FUZZ_CHECK(!name.contains(QLatin1Char(',')));
    }

    FriendlyNameValue unreadable = value;
    unreadable.readable = false;
    FUZZ_CHECK(schemeFriendlyName(unreadable, resources).isEmpty());
    return 0;
}
