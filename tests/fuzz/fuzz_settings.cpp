// kelvo.ini lies in a folder every local user can write: any bytes may be in it.
#include "fuzzcheck.h"
#include "iconchoice.h"
#include "settingsstore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

class Icons : public IconChoice
{
public:
    IconTheme stored = IconTheme::Default;
    bool buttons = false;
    bool setTheme(IconTheme theme) override
    {
        stored = theme;
        return true;
    }
    IconTheme theme() const override { return stored; }
    void setIconsInButtons(bool on) override { buttons = on; }
    bool iconsInButtons() const override { return buttons; }
};

struct Loaded
{
    KelvoState state;
    Icons icons;
};

// Reads the shared file as kelvo does: a safe copy of it under QSettings.
void load(Loaded &loaded, const QString &path, bool save)
{
    loaded.state.settings = SharedSettings::open(path);
    FUZZ_CHECK(loaded.state.settings != nullptr);
    loadSettings(loaded.state, loaded.icons);
    if (save)
        saveSettings(loaded.state, loaded.icons);
    loaded.state.settings->syncShared();
    loaded.state.settings.reset();
}

bool sameState(const Loaded &a, const Loaded &b)
{
    if (a.icons.stored != b.icons.stored || a.icons.buttons != b.icons.buttons
        || a.state.refreshSeconds != b.state.refreshSeconds)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (a.state.profiles[i].guid != b.state.profiles[i].guid)
            return false;
    }
    if (a.state.apps.size() != b.state.apps.size())
        return false;
    for (int i = 0; i < a.state.apps.size(); ++i) {
        const AppEntry &x = a.state.apps[i];
        const AppEntry &y = b.state.apps[i];
        if (x.name != y.name || x.level != y.level || x.always != y.always)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Larger files are refused before QSettings sees them.
    if (size > std::size_t(SharedSettings::MaxFileBytes))
        return 0;
    static QTemporaryDir dir;
    static unsigned run = 0;
    // A fresh name each time: QSettings caches files by name, size and modification time.
    const QString path = dir.filePath(QStringLiteral("kelvo-%1.ini").arg(++run));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }

    Loaded first;
    load(first, path, true);
    FUZZ_CHECK(first.state.apps.size() <= MaxApplications);

    Loaded second;
    load(second, path, false);
    FUZZ_CHECK(sameState(first, second));

    QFile::remove(path);
    return 0;
}
