#include "schemecatalogue.h"

#include "resourcestrings.h"
#include "schemeregistry.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const SchemeRoot kRoots[] = { SchemeRoot::User, SchemeRoot::Default };

QString resolveIndirect(const QString &raw, const ResourceStrings &resources)
{
    const int first = raw.indexOf(QLatin1Char(','));
    const int last = raw.lastIndexOf(QLatin1Char(','));
    if (first >= 0 && first != last) {
        QString file;
        if (resources.expandEnvironment(raw.mid(1, first - 1), &file)) {
            bool ok = false;
            const long long number = raw.mid(first + 1, last - first - 1).toLongLong(&ok);
            // The magnitude in unsigned arithmetic: the smallest number has no positive twin.
            const unsigned long long magnitude = number < 0
                ? 0ull - static_cast<unsigned long long>(number)
                : static_cast<unsigned long long>(number);
            const unsigned id = ok ? static_cast<unsigned>(magnitude) : 0u;
            QString text;
            if (resources.loadString(file, id, &text) && !text.isEmpty())
                return text;
        }
    }
    return last < 0 ? raw : raw.mid(last + 1);
}

// The GUID a scheme key is named by, with or without braces; null for a name that is not
// exactly one (QUuid alone would take trailing junk).
QUuid keyGuid(const QString &keyName)
{
    const QString braced = keyName.startsWith(QLatin1Char('{'))
        ? keyName
        : QLatin1Char('{') + keyName + QLatin1Char('}');
    const QUuid guid(braced);
    return guid.toString().compare(braced, Qt::CaseInsensitive) == 0 ? guid : QUuid();
}

// The name from the first place that has the key; the second is read only when the first
// has no such key at all. False when the system cannot tell.
bool nameOf(const SchemeRegistry &registry, const ResourceStrings &resources,
    const QString &keyName, QString *name)
{
    name->clear();
    for (SchemeRoot root : kRoots) {
        FriendlyNameValue value;
        switch (registry.readFriendlyName(root, keyName, &value)) {
        case SchemeLookup::Found:
            *name = schemeFriendlyName(value, resources);
            return true;
        case SchemeLookup::CannotTell:
            return false;
        case SchemeLookup::NoSuchKey:
            break;
        }
    }
    return true;
}

} // namespace

QString schemeFriendlyName(const FriendlyNameValue &value, const ResourceStrings &resources)
{
    if (!value.readable)
        return QString();
    const int nul = value.raw.indexOf(QChar(0));
    const QString raw = nul >= 0 ? value.raw.left(nul) : value.raw;

    QString name = raw.startsWith(QLatin1Char('@')) ? resolveIndirect(raw, resources) : raw;

    const QString suffix
        = QLatin1Char(' ') + QCoreApplication::translate("winfuncs", "(recommended)");
    const int at = name.indexOf(suffix);
    if (at >= 0)
        name.truncate(at);
    return name;
}

QList<SchemeInfo> enumeratePowerSchemes(
    const SchemeRegistry &registry, const ResourceStrings &resources)
{
    QList<SchemeInfo> list;
    for (SchemeRoot root : kRoots) {
        QList<SchemeKey> keys;
        if (!registry.listSchemeKeys(root, &keys))
            continue;
        for (const SchemeKey &key : qAsConst(keys)) {
            // The null GUID means "no scheme": a key not named by a real one is none.
            const QUuid guid = keyGuid(key.keyName);
            if (guid.isNull())
                continue;
            const QString name = schemeFriendlyName(key.friendlyName, resources);
            if (name.isEmpty())
                continue;
            const bool known = std::any_of(
                list.cbegin(), list.cend(), [&](const SchemeInfo &s) { return s.guid == guid; });
            if (!known)
                list.append({ guid, name });
        }
    }
    return list;
}

bool validateProfiles(
    ProfileTable &profiles, const SchemeRegistry &registry, const ResourceStrings &resources)
{
    for (SchemeInfo &profile : profiles) {
        if (profile.guid.isNull()) {
            profile.name.clear();
            continue;
        }
        QString name;
        // A scheme nobody can vouch for now stays chosen: only a scheme known to be gone is
        // forgotten.
        if (!nameOf(registry, resources, profile.guid.toString(QUuid::WithoutBraces), &name))
            continue;
        profile.name = name;
        if (profile.name.isEmpty())
            profile.guid = QUuid();
    }
    return !profiles[Level::Green].guid.isNull()
        && !(profiles[Level::Blue].guid.isNull() && profiles[Level::Orange].guid.isNull()
            && profiles[Level::Red].guid.isNull());
}
