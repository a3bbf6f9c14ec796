#include "updatetransfers.h"

#include <QCoreApplication>
#include <QLibrary>

// Only from the program's own folder: the library runs with the user's rights.
std::unique_ptr<UpdateTransfers> UpdateTransfers::create(const Settings &settings, QString *error)
{
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/kelvo_update"));
    using Entry = UpdateTransfers *(*)(const Settings *);
    const auto entry = reinterpret_cast<Entry>(library.resolve("kelvoCreateUpdateTransfers"));
    if (!entry) {
        *error = library.errorString();
        return nullptr;
    }
    return std::unique_ptr<UpdateTransfers>(entry(&settings));
}
