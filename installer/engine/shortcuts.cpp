/*
 * Makes and removes the product's links, working through the engine it holds by reference. Paths
 * are not stored: each is put together on demand from the system's folders, the product's name and
 * the current translation, and create and remove agree because both ask the same path methods. An
 * empty string stands for a folder the system lacks and is handed on as such. create begins with
 * remove, makes the links one after another and gives up at the first failure, while remove goes
 * through all its steps and reports nothing.
 */
#include "shortcuts.h"

#include "adminlaunch.h"
#include "installengine.h"
#include "productinfo.h"
#include "specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

Shortcuts::Shortcuts(InstallEngine &engine, const QString &programFolder)
    : m_engine(engine)
    , m_programFolder(programFolder)
{
}

QString Shortcuts::menuFolder() const
{
    // Without the system's folder the path would be relative to wherever setup runs.
    const QString programs = m_engine.folderPath(Csidl::CommonPrograms);
    if (programs.isEmpty())
        return QString();
    QString folder = programs;
    // The parts are joined without a separator of their own, so the system's folder has to end
    // with '/' already. With a maker the result is programs/maker/product/, without one
    // programs/product/.
    const QString company = QString::fromLatin1(Product::companyName);
    if (!company.isEmpty())
        folder += company + u'/';
    return folder + QLatin1String(Product::productName) + u'/';
}

QString Shortcuts::linkIn(const QString &folder, const QString &name) const
{
    // An empty folder must stay empty: with the name appended it would become a path relative to
    // the current directory.
    return folder.isEmpty() ? QString() : folder + name + m_engine.shellLinkSuffix();
}

QString Shortcuts::mainLink() const
{
    return linkIn(menuFolder(), QLatin1String(Product::productName));
}

QString Shortcuts::startupLink() const
{
    return linkIn(m_engine.folderPath(Csidl::CommonStartup), QLatin1String(Product::productName));
}

QString Shortcuts::uninstallLink() const
{
    // The link's name follows the translation loaded at the moment. A link made under another
    // language is still removed, since remove deletes the whole menu folder and not single names.
    return linkIn(menuFolder(),
        QCoreApplication::translate("ActionPage", "Uninstall") + u' '
            + QLatin1String(Product::productName));
}

QString Shortcuts::manualLink() const
{
    return linkIn(menuFolder(), QCoreApplication::translate("ActionPage", "User's Manual"));
}

bool Shortcuts::create()
{
    // This also revokes the rule for the administrator start, so it has to come before
    // allowAdminStart below.
    remove();
    const QString menu = menuFolder();
    const QString startup = startupLink();
    // By now the old links are gone, so a missing folder leaves the product without any.
    if (menu.isEmpty() || startup.isEmpty() || !m_engine.makeFolder(menu))
        return false;

    // The first program file is the one the links start; constFirst needs a list that is not
    // empty.
    const QString program = m_programFolder + Product::programFiles().constFirst();
    if (!m_engine.createShellLink(
            program, QString(), m_programFolder, QString(), QString(), 0, 0, mainLink()))
        return false;
    // Windows always has the logon folder; a fresh system root may not.
    if (!m_engine.makeFolder(QFileInfo(startup).path())
        || !m_engine.createShellLink(
            program, QString(), m_programFolder, QString(), QString(), 0, 0, startup))
        return false;

    const QString setup = m_programFolder + Product::setupFiles().constFirst();
    // The permission is in place before the link that depends on it is made.
    if (!m_engine.allowAdminStart(setupRule(setup)))
        return false;
    QString target;
    QString arguments;
    // The link takes the target and arguments given here, which need not name the setup file as
    // the target.
    m_engine.adminStartCommand(setup, &target, &arguments);
    if (!m_engine.createShellLink(
            target, arguments, m_programFolder, QString(), QString(), 0, 0, uninstallLink()))
        return false;

    // Languages other than German get the English manual: a short name "abc" gives abc_de.pdf or
    // abc_en.pdf.
    const bool german = QLocale().language() == QLocale::German;
    const QString manual = m_programFolder + QLatin1String(Product::shortName)
        + QLatin1String(german ? "_de.pdf" : "_en.pdf");
    if (!m_engine.createShellLink(
            manual, QString(), QString(), QString(), QString(), 0, 0, manualLink()))
        return false;

    // Success of the calls alone does not count; each link must also be found on disk.
    for (const QString &link : { mainLink(), startup, uninstallLink(), manualLink() }) {
        if (!QFileInfo::exists(link))
            return false;
    }
    return true;
}

void Shortcuts::remove()
{
    const QString menu = menuFolder();
    if (!menu.isEmpty()) {
        m_engine.removePath(menu, false);
        // Without a maker's name the parent would be the system's own menu folder, which must
        // stay.
        if (*Product::companyName) {
            // The final '/' goes first, so that the search finds the one before it:
            // p/maker/product/ becomes p/maker/product and then p/maker/.
            QString maker = menu.chopped(1);
            maker.truncate(maker.lastIndexOf(u'/') + 1);
            // Another product of the maker keeps the folder.
            if (QDir(maker).exists()
                && QDir(maker)
                       .entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot)
                       .isEmpty())
                m_engine.removePath(maker, false);
        }
    }
    const QString startup = startupLink();
    // A folder of that name is not ours to delete.
    const QFileInfo startupInfo(startup);
    // isDir follows a symbolic link, so a link that leads to a folder needs the second test to be
    // removed all the same.
    if (!startup.isEmpty() && (!startupInfo.isDir() || startupInfo.isSymLink()))
        m_engine.removePath(startup, true);
    m_engine.revokeAdminStart(QLatin1String(Product::setupRuleId));
}

// Fills the rule that create hands to the engine. remove revokes it by the same id, so the two
// must not drift apart.
AdminRule Shortcuts::setupRule(const QString &setup)
{
    // Both languages at once: the rule is shown to whoever uninstalls, in their language.
    AdminRule rule;
    rule.id = QLatin1String(Product::setupRuleId);
    rule.program = setup;
    rule.vendor = QLatin1String(Product::companyName);
    rule.vendorUrl = Product::companyUrl();
    const QString product = QLatin1String(Product::productName);
    rule.description.insert(QString(), QStringLiteral("Install or uninstall %1").arg(product));
    rule.description.insert(
        QStringLiteral("de"), QStringLiteral("%1 installieren oder deinstallieren").arg(product));
    rule.message.insert(QString(),
        QStringLiteral("Authentication is required to install or uninstall %1").arg(product));
    rule.message.insert(QStringLiteral("de"),
        QStringLiteral("Zum Installieren oder Deinstallieren von %1 ist eine "
                       "Authentifizierung erforderlich")
            .arg(product));
    return rule;
}
