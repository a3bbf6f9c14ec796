/*
 * Keeps the product's uninstall entry as a list of strings whose positions stand for value names
 * in one shared table. A list to be written has the key name at index 0 and the values after it,
 * while a list that was read holds the values alone. Values are read as raw bytes under a size
 * limit and decoded here. The InstallEngine methods at the end forward to these functions, and
 * without a registry they return false or an empty list.
 */
#include "uninstallentry.h"

#include "installengine.h"
#include "uninstallregistry.h"

namespace {

constexpr int kMandatoryValues = 3;
// 256 UTF-16 units: at most 255 characters and their NUL.
constexpr int kValueBudget = 512;

// Takes byte pairs with the low byte first, whatever the machine's own order: 0x41 0x00 gives "A",
// and three bytes give one character.
QString decode(const QByteArray &bytes)
{
    // An odd last byte is no character.
    QString text(int(bytes.size() / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) {
        text[i] = QChar(char16_t(uchar(bytes.at(2 * i)) | (uchar(bytes.at(2 * i + 1)) << 8)));
    }
    // Just one terminator is dropped; text stored without one stays whole.
    if (text.endsWith(QChar(u'\0')))
        text.chop(1);
    return text;
}

} // namespace

namespace UninstallEntry {

// Both write and read go by these positions, and detectInstallation uses fixed indexes into the
// result, so a new order here has to be followed there.
const QStringList &valueNames()
{
    static const QStringList names { QStringLiteral("DisplayName"),
        QStringLiteral("DisplayVersion"), QStringLiteral("UninstallString"),
        QStringLiteral("Publisher"), QStringLiteral("HelpLink"), QStringLiteral("URLInfoAbout") };
    return names;
}

bool write(UninstallRegistry &registry, const QStringList &entry)
{
    // Sizes 4 to 7 pass: the key name, three mandatory values and up to three optional ones.
    if (entry.size() < 1 + kMandatoryValues || entry.size() > 1 + valueNames().size())
        return false;
    const std::unique_ptr<UninstallKey> key = registry.createKey(entry.at(0));
    if (!key)
        return false;
    for (int i = 1; i < entry.size(); ++i) {
        // The key name shifts the positions by one: i = 1 is DisplayName, and i = 4, Publisher, is
        // the first that is skipped when empty.
        const bool optional = i > kMandatoryValues;
        if (optional && entry.at(i).isEmpty())
            continue;
        if (!key->setString(valueNames().at(i - 1), entry.at(i)))
            return false;
    }
    return true;
}

QStringList read(const UninstallRegistry &registry, const QString &keyName)
{
    if (keyName.isEmpty())
        return QStringList();
    const std::unique_ptr<UninstallKey> key = registry.openKey(keyName);
    if (!key)
        return QStringList();
    QStringList values;
    for (const QString &name : valueNames()) {
        QByteArray bytes;
        // Each name adds exactly one element, so an opened key gives six even if values are
        // missing. detectInstallation recognises an entry by that count.
        values.append(key->query(name, kValueBudget, &bytes) && bytes.size() <= kValueBudget
                ? decode(bytes)
                : QString());
    }
    return values;
}

bool remove(UninstallRegistry &registry, const QString &keyName)
{
    return registry.deleteKey(keyName);
}

QString uninstallCommand(const QString &nativeProgramPath)
{
    return QLatin1Char('"') + nativeProgramPath + QLatin1Char('"');
}

QString commandProgram(const QString &command)
{
    // A lone quote is shorter than two characters and stays as it is. So does a command with
    // arguments after its closing quote.
    if (command.size() >= 2 && command.startsWith(QLatin1Char('"'))
        && command.endsWith(QLatin1Char('"')))
        return command.mid(1, command.size() - 2);
    return command;
}

} // namespace UninstallEntry

bool InstallEngine::writeUninstallEntry(const QStringList &entry)
{
    return m_uninstall && UninstallEntry::write(*m_uninstall, entry);
}

QStringList InstallEngine::readUninstallEntry(const QString &keyName) const
{
    return m_uninstall ? UninstallEntry::read(*m_uninstall, keyName) : QStringList();
}

bool InstallEngine::deleteUninstallEntry(const QString &keyName)
{
    return m_uninstall && UninstallEntry::remove(*m_uninstall, keyName);
}
