/*
 * Answers scheme, string and shortcut requests from containers and flags that a test sets
 * beforehand. Keys added to a root serve both the listing and the name lookup, and one flag makes
 * both fail. Expanding and loading strings read hash tables, while saving a shortcut records the
 * request and then writes a real file.
 */
#include "fakeplatform.h"

#include <QFile>

void FakeSchemeRegistry::add(SchemeRoot root, const QString &keyName, const QString &friendlyName)
{
    SchemeKey key;
    key.keyName = keyName;
    key.friendlyName.readable = true;
    key.friendlyName.raw = friendlyName;
    roots[root].keys.append(key);
}

bool FakeSchemeRegistry::listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const
{
    // Cleared first, so a refusal leaves an empty list and not the caller's old entries.
    keys->clear();
    if (cannotTell)
        return false;
    const auto it = roots.constFind(root);
    if (it == roots.cend() || !it->openable)
        return false;
    *keys = it->keys;
    return true;
}

SchemeLookup FakeSchemeRegistry::readFriendlyName(
    SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const
{
    if (cannotTell)
        return SchemeLookup::CannotTell;
    const auto it = roots.constFind(root);
    // An unknown or closed root is a definite "no such key", unlike CannotTell, and *value stays
    // untouched.
    if (it == roots.cend() || !it->openable)
        return SchemeLookup::NoSuchKey;
    for (const SchemeKey &key : it->keys) {
        if (key.keyName.compare(keyName, Qt::CaseInsensitive) == 0) {
            *value = key.friendlyName;
            return SchemeLookup::Found;
        }
    }
    return SchemeLookup::NoSuchKey;
}

bool FakeResourceStrings::expandEnvironment(const QString &text, QString *expanded) const
{
    if (expansionFails)
        return false;
    QString out = text;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        out.replace(
            QLatin1Char('%') + it.key() + QLatin1Char('%'), it.value(), Qt::CaseInsensitive);
    *expanded = out;
    return true;
}

bool FakeResourceStrings::loadString(const QString &moduleFile, unsigned id, QString *text) const
{
    const auto module = modules.constFind(moduleFile);
    // An empty text counts as not found.
    if (module == modules.cend() || !module->contains(id) || module->value(id).isEmpty())
        return false;
    *text = module->value(id);
    return true;
}

bool FakeShellLinks::save(const ShellLink &link, const QString &linkFile)
{
    // Recorded before the failure check, so refused saves are listed too.
    saved.append({ link, linkFile });
    if (fails)
        return false;
    QFile file(linkFile);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(link.target.toUtf8()) == link.target.toUtf8().size();
}
