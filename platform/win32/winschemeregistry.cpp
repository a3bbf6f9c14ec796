/*
 * Reads power schemes through the core and turns its wide strings into Qt's, with the listing and
 * the single lookup sharing the same two conversion helpers.
 */
#include "winschemeregistry.h"

#include "schemekeys.h"

namespace {

wincore::SchemeRootKey coreRoot(SchemeRoot root)
{
    return root == SchemeRoot::User ? wincore::SchemeRootKey::User
                                    : wincore::SchemeRootKey::Default;
}

FriendlyNameValue toValue(const wincore::FriendlyName &name)
{
    FriendlyNameValue value;
    value.readable = name.readable;
    value.raw = QString::fromStdWString(name.raw);
    return value;
}

} // namespace

bool WinSchemeRegistry::listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const
{
    // Cleared first, so a failure leaves an empty list rather than old keys.
    keys->clear();
    std::vector<wincore::SchemeKeyEntry> entries;
    if (!wincore::listSchemeKeys(coreRoot(root), &entries))
        return false;
    keys->reserve(static_cast<qsizetype>(entries.size()));
    for (const wincore::SchemeKeyEntry &entry : entries) {
        SchemeKey key;
        key.keyName = QString::fromStdWString(entry.keyName);
        key.friendlyName = toValue(entry.friendlyName);
        keys->append(key);
    }
    return true;
}

SchemeLookup WinSchemeRegistry::readFriendlyName(
    SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const
{
    wincore::FriendlyName name;
    // The result tells only whether the key opened; whether its name could be read travels
    // separately in value->readable, so Found alone does not promise a usable name.
    const bool opened = wincore::readFriendlyName(coreRoot(root), keyName.toStdWString(), &name);
    *value = toValue(name);
    return opened ? SchemeLookup::Found : SchemeLookup::NoSuchKey;
}
