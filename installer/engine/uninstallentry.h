#pragma once

#include <QStringList>

class UninstallRegistry;

// The product's entry in the system's list of installed programs. The entry list holds the
// values in this order: DisplayName, DisplayVersion, UninstallString, Publisher, HelpLink,
// URLInfoAbout.
namespace UninstallEntry {

// The six value names, in entry-list order.
const QStringList &valueNames();

// entry: key name, then three to six values. The first three values are always written (an
// empty one as an empty value); the last three only when present and not empty. Stops at the
// first failed write; values not written keep what the key held. False for a list of another
// length (nothing touched) or when any write failed.
bool write(UninstallRegistry &registry, const QStringList &entry);

// The six values of the key; a value that is missing or longer than 255 characters reads as
// empty. Empty when keyName is empty or the key cannot be opened.
QStringList read(const UninstallRegistry &registry, const QString &keyName);

// Deletes the key with everything below it; false only when that cannot even be tried.
bool remove(UninstallRegistry &registry, const QString &keyName);

// The command that starts the uninstaller, quoted so that the system cannot take a path with
// blanks for a shorter program.
QString uninstallCommand(const QString &nativeProgramPath);

// The program path an uninstall command names: one pair of surrounding quotes dropped.
QString commandProgram(const QString &command);

} // namespace UninstallEntry
