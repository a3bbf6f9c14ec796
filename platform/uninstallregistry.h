#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// One product key of the system's list of installed programs, open for reading and writing.
class UninstallKey
{
public:
    virtual ~UninstallKey() = default;
    // Stores a string value with its terminating NUL; false when it was not stored.
    virtual bool setString(const QString &valueName, const QString &value) = 0;
    // The value's stored bytes (UTF-16, as stored: a final NUL when it has one) when they fit
    // into budget bytes; false when the value is missing, larger or unreadable.
    virtual bool query(const QString &valueName, int budget, QByteArray *bytes) const = 0;
};

// The list of installed programs: one key per product below a common parent.
class UninstallRegistry
{
public:
    virtual ~UninstallRegistry() = default;
    // Creates the product key or opens it for writing; null when the parent cannot be opened
    // or the key cannot be created.
    virtual std::unique_ptr<UninstallKey> createKey(const QString &keyName) = 0;
    // Opens an existing product key; null when it does not exist or cannot be opened.
    virtual std::unique_ptr<UninstallKey> openKey(const QString &keyName) const = 0;
    // Deletes the product key with everything below it; a missing key counts as deleted.
    // False when the parent cannot be opened.
    virtual bool deleteKey(const QString &keyName) = 0;
};
