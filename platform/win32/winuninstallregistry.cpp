/*
 * Wraps the core's uninstall key handles as UninstallKey objects and converts names and values to
 * wide strings. Creating and opening both go through wrap(), so a caller gets either a key with a
 * handle or null. Each returned key owns its handle.
 */
#include "winuninstallregistry.h"

#include "uninstallkeys.h"

namespace {

class WinUninstallKey : public UninstallKey
{
public:
    explicit WinUninstallKey(std::unique_ptr<wincore::UninstallKeyHandle> handle)
        : m_handle(std::move(handle))
    {
    }
    bool setString(const QString &valueName, const QString &value) override
    {
        return m_handle->setString(valueName.toStdWString(), value.toStdWString());
    }
    bool query(const QString &valueName, int budget, QByteArray *bytes) const override
    {
        std::vector<unsigned char> data;
        // A negative budget is refused before the core is asked; on either failure *bytes keeps
        // its earlier content.
        if (budget < 0 || !m_handle->query(valueName.toStdWString(), budget, &data))
            return false;
        *bytes = QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
        return true;
    }

private:
    std::unique_ptr<wincore::UninstallKeyHandle> m_handle;
};

std::unique_ptr<UninstallKey> wrap(std::unique_ptr<wincore::UninstallKeyHandle> handle)
{
    // Null must stay null: a WinUninstallKey around it would pass for an open key and then
    // dereference null in setString() or query().
    if (!handle)
        return nullptr;
    return std::make_unique<WinUninstallKey>(std::move(handle));
}

} // namespace

std::unique_ptr<UninstallKey> WinUninstallRegistry::createKey(const QString &keyName)
{
    return wrap(wincore::UninstallKeyHandle::create(keyName.toStdWString()));
}

std::unique_ptr<UninstallKey> WinUninstallRegistry::openKey(const QString &keyName) const
{
    return wrap(wincore::UninstallKeyHandle::open(keyName.toStdWString()));
}

bool WinUninstallRegistry::deleteKey(const QString &keyName)
{
    return wincore::deleteUninstallKey(keyName.toStdWString());
}
