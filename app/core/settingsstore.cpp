#include "settingsstore.h"

#include "iconchoice.h"
#include "settingskeys.h"

#include <QFile>
#include <QSettings>

#include <algorithm>

namespace {

QString trimmedLower(const QSettings &settings, QLatin1String key)
{
    return settings.value(key, QString()).toString().trimmed().toLower();
}

// The entry QSettings keeps an array's length in.
QString sizeKey(QLatin1String array) { return QString(array) + u'/' + SettingsKey::arraySize; }

// A hand-written value with an unquoted comma reads as a list; it was meant as one text.
QString text(const QSettings &settings, QLatin1String key)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

// Begins reading the array; its size, or for a hand-written array without one the entries
// in a row that hold key: a rewrite must not lose them.
int beginArray(QSettings &settings, QLatin1String array, QLatin1String key, int limit)
{
    const bool sized = settings.contains(sizeKey(array));
    const int size = settings.beginReadArray(array);
    if (sized)
        return std::min(size, limit);
    int n = 0;
    while (n < limit && settings.contains(QStringLiteral("%1/%2").arg(n + 1).arg(key)))
        ++n;
    return n;
}

// QSettings reads and writes UTF-8 only: bytes that are not come back as U+FFFD, so a
// rewrite of such a file would destroy the names in it.
bool isUtf8File(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().isValidUtf8();
}

} // namespace

void loadProfiles(KelvoState &state)
{
    QSettings &settings = *state.settings;
    for (SchemeInfo &profile : state.profiles)
        profile = SchemeInfo();
    const bool sized = settings.contains(sizeKey(SettingsKey::profiles));
    const int size = settings.beginReadArray(SettingsKey::profiles);
    // Without a size each of the four entries that is there counts.
    const int n = sized ? std::min(size, 4) : 4;
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        state.profiles[i].guid = QUuid(text(settings, SettingsKey::profileUuid));
    }
    settings.endArray();
}

void loadSettings(KelvoState &state, IconChoice &icons)
{
    // Takes in what other users' kelvo wrote meanwhile.
    state.settings->syncShared();
    QSettings &settings = *state.settings;
    bool rewrite = false;

    const QString iconsText = trimmedLower(settings, SettingsKey::icons);
    if (iconsText == QLatin1String("yes") || iconsText == QLatin1String("true")
        || iconsText == QLatin1String("1")) {
        icons.setIconsInButtons(true);
    } else if (iconsText == QLatin1String("no") || iconsText == QLatin1String("false")
        || iconsText == QLatin1String("0")) {
        icons.setIconsInButtons(false);
    } else {
        icons.setIconsInButtons(true);
        rewrite = true;
    }

    const QString style = trimmedLower(settings, SettingsKey::style);
    if (style == QLatin1String("classic")) {
        icons.setTheme(IconTheme::Classic);
    } else if (style == QLatin1String("modern")) {
        icons.setTheme(IconTheme::Modern);
    } else {
        icons.setTheme(IconTheme::Default);
        rewrite = rewrite || style != QLatin1String("default");
    }

    state.refreshSeconds
        = static_cast<std::uint16_t>(settings.value(SettingsKey::refresh, 60).toInt());

    // An obsolete key; the program never writes it.
    if (settings.value(SettingsKey::controlDir, QStringLiteral("DUMMY")).toString()
        != QLatin1String("DUMMY")) {
        settings.remove(SettingsKey::controlDir);
        rewrite = true;
    }

    loadProfiles(state);

    AppList &apps = state.apps;
    apps.clear();
    const int n
        = beginArray(settings, SettingsKey::applications, SettingsKey::appName, MaxApplications);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        AppEntry entry;
        entry.name = text(settings, SettingsKey::appName);
        entry.level = settings.value(SettingsKey::appMode).toInt();
        entry.always = settings.value(SettingsKey::appAlways, true).toBool();
        apps.append(entry);
    }
    settings.endArray();

    // The corrected values serve this run; a file written by hand in another encoding stays
    // as it is until the user saves a change.
    if (rewrite && isUtf8File(settings.fileName()))
        saveSettings(state, icons);
}

void saveSettings(KelvoState &state, const IconChoice &icons)
{
    QSettings &settings = *state.settings;
    const AppList &apps = state.apps;
    settings.setValue(
        SettingsKey::icons, icons.iconsInButtons() ? QStringLiteral("yes") : QStringLiteral("no"));
    const IconTheme theme = icons.theme();
    settings.setValue(SettingsKey::style,
        theme == IconTheme::Classic      ? QStringLiteral("Classic")
            : theme == IconTheme::Modern ? QStringLiteral("Modern")
                                         : QStringLiteral("Default"));
    settings.setValue(SettingsKey::refresh, int(state.refreshSeconds));

    settings.beginWriteArray(SettingsKey::profiles);
    for (int i = 0; i < int(state.profiles.size()); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(SettingsKey::profileUuid, state.profiles[i].guid.toString());
    }
    settings.endArray();

    settings.remove(SettingsKey::applications);
    if (apps.isEmpty())
        return;
    settings.beginWriteArray(SettingsKey::applications);
    for (int i = 0; i < apps.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(SettingsKey::appName, apps[i].name);
        settings.setValue(SettingsKey::appMode, apps[i].level);
        settings.setValue(SettingsKey::appAlways, apps[i].always);
    }
    settings.endArray();
}
