/*
 * Keeps the list of installed programs in a map that a test can fill and inspect directly. Opening
 * or creating a key hands out a small object that holds only the registry's address and the key's
 * name, so its writes show in the map at once and it must not outlive the registry. Values are
 * kept as raw bytes, terminator included, and reads return them in that form.
 */
#pragma once

#include "uninstallregistry.h"

#include <QMap>
#include <QSet>

// The list of installed programs in memory: key name → value name → stored bytes.
class FakeUninstallRegistry : public UninstallRegistry
{
public:
    using Values = QMap<QString, QByteArray>;
    QMap<QString, Values> keys;
    bool parentOpens = true;
    QSet<QString> failingValues; // writes of these values fail
    QStringList written; // value names in the order they were written

    // A string as the system stores it: UTF-16 with a terminating NUL.
    static QByteArray stored(const QString &text)
    {
        // size() counts UTF-16 units of two bytes each: "1.2" gives 6 bytes here and 8 with the
        // terminator.
        QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        bytes.append(2, '\0');
        return bytes;
    }

    // Fills the key the way an earlier installation would have left it.
    void install(const QString &keyName, const QStringList &values)
    {
        // The position in the list picks the name: two values fill DisplayName and DisplayVersion
        // and leave the other four as they were.
        static const char *const names[] = { "DisplayName", "DisplayVersion", "UninstallString",
            "Publisher", "HelpLink", "URLInfoAbout" };
        Values &key = keys[keyName];
        for (int i = 0; i < values.size() && i < 6; ++i)
            key.insert(QLatin1String(names[i]), stored(values.at(i)));
    }

    std::unique_ptr<UninstallKey> createKey(const QString &keyName) override
    {
        if (!parentOpens)
            return nullptr;
        // Inserts an empty key if there is none; an existing key keeps its values.
        keys[keyName];
        return std::make_unique<Key>(this, keyName);
    }
    std::unique_ptr<UninstallKey> openKey(const QString &keyName) const override
    {
        if (!parentOpens || !keys.contains(keyName))
            return nullptr;
        return std::make_unique<Key>(const_cast<FakeUninstallRegistry *>(this), keyName);
    }
    bool deleteKey(const QString &keyName) override
    {
        if (!parentOpens)
            return false;
        // Removing a key that does not exist still succeeds.
        keys.remove(keyName);
        return true;
    }

private:
    class Key : public UninstallKey
    {
    public:
        Key(FakeUninstallRegistry *registry, const QString &name)
            : m_registry(registry)
            , m_name(name)
        {
        }
        bool setString(const QString &valueName, const QString &value) override
        {
            // A failing write leaves both the stored value and the written list unchanged.
            if (m_registry->failingValues.contains(valueName))
                return false;
            m_registry->written.append(valueName);
            m_registry->keys[m_name].insert(valueName, stored(value));
            return true;
        }
        bool query(const QString &valueName, int budget, QByteArray *bytes) const override
        {
            const Values &values = m_registry->keys[m_name];
            // The budget is in bytes and includes the terminator, so "1.2" needs at least 8.
            if (!values.contains(valueName) || values.value(valueName).size() > budget)
                return false;
            *bytes = values.value(valueName);
            return true;
        }

    private:
        FakeUninstallRegistry *m_registry;
        QString m_name;
    };
};
