#pragma once

#include <QList>
#include <QString>

// The two places power schemes are listed in, always read in this order.
enum class SchemeRoot { User = 0, Default = 1 };

// The raw "FriendlyName" value of one scheme key.
struct FriendlyNameValue
{
    bool readable = false; // false: the value is missing or could not be read
    QString raw;           // the value up to its first NUL character
};

struct SchemeKey
{
    QString keyName; // usually a GUID without braces
    FriendlyNameValue friendlyName;
};

class SchemeRegistry
{
public:
    virtual ~SchemeRegistry() = default;
    // The scheme keys below root in enumeration order; false (and nothing) when root cannot be opened.
    virtual bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const = 0;
    // The FriendlyName of root\keyName; false when that key cannot be opened.
    virtual bool readFriendlyName(SchemeRoot root, const QString &keyName,
                                  FriendlyNameValue *value) const = 0;
};
