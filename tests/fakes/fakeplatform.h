#pragma once

#include "powerswitch.h"
#include "resourcestrings.h"
#include "schemeregistry.h"
#include "specialfolders.h"

#include <QHash>
#include <QList>
#include <QMap>

// In-memory stand-ins for the operating system, for unit tests of our own logic.

class FakeFolders : public SpecialFolders
{
public:
    QHash<int, QString> paths;
    QString folderPath(int csidl) const override { return paths.value(csidl); }
};

class FakeSchemeRegistry : public SchemeRegistry
{
public:
    struct Root
    {
        bool openable = true;
        QList<SchemeKey> keys;
    };
    QMap<SchemeRoot, Root> roots;

    // Adds a key with a readable FriendlyName.
    void add(SchemeRoot root, const QString &keyName, const QString &friendlyName);

    bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const override;
    bool readFriendlyName(SchemeRoot root, const QString &keyName,
                          FriendlyNameValue *value) const override;
};

class FakeResourceStrings : public ResourceStrings
{
public:
    QHash<QString, QString> environment;               // %NAME% → value
    QHash<QString, QHash<unsigned, QString>> modules;  // module file → id → text
    bool expansionFails = false;

    bool expandEnvironment(const QString &text, QString *expanded) const override;
    bool loadString(const QString &moduleFile, unsigned id, QString *text) const override;
};

class FakePowerSwitch : public PowerSwitch
{
public:
    QList<QUuid> activated;
    long result = 0;
    long setActiveScheme(const QUuid &scheme) override
    {
        activated.append(scheme);
        return result;
    }
};
