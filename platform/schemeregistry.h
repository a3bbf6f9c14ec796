#pragma once

#include <QList>
#include <QString>

// The two places power schemes are listed in, always read in this order.
enum class SchemeRoot { User = 0, Default = 1 };

// The raw "FriendlyName" value of one scheme key.
struct FriendlyNameValue
{
    bool readable = false; // false: the value is missing or could not be read
    QString raw; // the value up to its first NUL character
};

struct SchemeKey
{
    QString keyName; // usually a GUID without braces
    FriendlyNameValue friendlyName;
};

// The answer to one scheme lookup.
enum class SchemeLookup {
    Found,
    NoSuchKey, // the scheme is not there
    CannotTell, // the system cannot answer now (the power service is not reachable)
};

class SchemeRegistry
{
public:
    virtual ~SchemeRegistry() = default;
    // The scheme keys below root in enumeration order; false (and nothing) when root cannot be
    // opened.
    virtual bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const = 0;
    // The FriendlyName of root\keyName: Found; NoSuchKey when that key cannot be opened;
    // CannotTell when the system cannot answer now, so the caller keeps what it knew.
    virtual SchemeLookup readFriendlyName(
        SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const = 0;
};
