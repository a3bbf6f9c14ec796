#pragma once

#include <QMap>
#include <QString>

// What a menu entry may start with administrator rights, where the program cannot ask for them
// itself (on Windows its manifest does, so that system has no such part).
struct AdminRule
{
    QString id; // letters, digits, dots and '-'
    QString program; // absolute
    QString vendor;
    QString vendorUrl;
    // Texts shown when the user is asked, by language ("" for the default, "de", ...).
    QMap<QString, QString> description;
    QMap<QString, QString> message;
};

class AdminLaunch
{
public:
    virtual ~AdminLaunch() = default;
    // Lets users start the rule's program with administrator rights once they prove they may
    // have them. True when the rule is in place or the system needs none.
    virtual bool allow(const AdminRule &rule) = 0;
    // Removes the rule; false when it is still there.
    virtual bool revoke(const QString &id) = 0;
    // The link target and arguments (in the form the system's links take) that start program
    // with administrator rights; the program itself where the system has no way to ask.
    virtual void linkCommand(const QString &program, QString *target, QString *arguments) const = 0;
};
