#pragma once

#include "adminlaunch.h"

// Administrator starts through pkexec: a polkit action per program below the system root, so
// the password dialog names the product and the program may open windows.
class PolkitAdminLaunch : public AdminLaunch
{
public:
    // root ends with '/'; pkexec: the program that asks and starts ("" or missing: none).
    PolkitAdminLaunch(const QString &root, const QString &pkexec);

    bool allow(const AdminRule &rule) override;
    bool revoke(const QString &id) override;
    void linkCommand(const QString &program, QString *target, QString *arguments) const override;

    // The folder polkit reads its actions from, below root.
    QString actionFolder() const;
    // The action file's text.
    static QByteArray policyText(const AdminRule &rule);
    // Letters, digits, dots and '-' only, as polkit takes them; never empty.
    static bool isValidId(const QString &id);

private:
    bool hasPkexec() const;
    QString actionFile(const QString &id) const;

    QString m_root;
    QString m_pkexec;
};
