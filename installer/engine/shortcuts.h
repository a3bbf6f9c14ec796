#pragma once

#include <QString>

class InstallEngine;
struct AdminRule;

// The product's links: the maker's and product's folder in the menu of all users with the
// program, its uninstaller and the user's manual, and the program's start at every logon.
// Link names in the action page's context are translated.
class Shortcuts
{
public:
    // programFolder ends with '/'.
    Shortcuts(InstallEngine &engine, const QString &programFolder);

    // Each path is empty when the system has no such folder.
    QString menuFolder() const;
    QString mainLink() const;
    QString startupLink() const;
    QString uninstallLink() const;
    QString manualLink() const;

    // Removes the old links, then makes all four; true when all four exist. Stops at the
    // first that cannot be made and keeps those made so far.
    bool create();
    // Removes the product's menu folder, the maker's when no other product has a folder in
    // it, the logon link and what let the uninstall entry start with administrator rights.
    // Whatever resists stays.
    void remove();

    // What lets the uninstall entry start the installed installer with administrator rights.
    static AdminRule setupRule(const QString &setup);

private:
    QString linkIn(const QString &folder, const QString &name) const;

    InstallEngine &m_engine;
    QString m_programFolder;
};
