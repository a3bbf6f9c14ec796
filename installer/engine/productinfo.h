#pragma once

#include <QString>
#include <QStringList>

// What the installer knows about the product it installs.
namespace Product {
extern const char *const setupTitle;
extern const char *const companyName;
extern const char *const productName;
extern const char *const shortName;
extern const char *const productVersion;
// Names what lets users start the installed installer with administrator rights.
extern const char *const setupRuleId;
// The vendor's web address; set by the build configuration.
QString companyUrl();
// The installer's own files.
QStringList setupFiles();
// The files copied into the program folder.
QStringList programFiles();
// An empty first entry, then the English and the German licence text (HTML); the texts are
// empty in a program built without them.
QStringList licenseTexts();
} // namespace Product

// "2.00" → 200: exactly one '.', exactly two characters after it, the whole a decimal number of
// at least 100; 0 (no valid version) for anything else.
int parseVersion(const QString &text);

// 200 → "2.00"; empty below 100.
QString formatVersion(int version);

enum class ProcessState { Idle = 0, Processing = 1, Aborted = 2, Completed = 3 };

enum class InstallMode {
    InitialInstall = 0,
    Reinstall = 1,
    Upgrade = 2,
    VersionConflict = 3,
    Uninstall = 4
};
