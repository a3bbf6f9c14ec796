#include "licensepage.h"

#include "installdetection.h"
#include "installengine.h"
#include "mywizard.h"
#include "pagetitles.h"
#include "productinfo.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QTextBrowser>
#include <QTimer>

LicensePage::LicensePage()
{
    m_form.setupUi(this);

    setPageTitles(*this, m_form.title, m_form.title2);

    registerField(QStringLiteral("license*"), m_form.agreed);
}

LicensePage::~LicensePage() = default;

MyWizard *LicensePage::myWizard() const { return qobject_cast<MyWizard *>(wizard()); }

void LicensePage::initializePage()
{
    MyWizard *w = myWizard();
    setFont(w->font());

    setPageLogo(m_form.logo, w->displayScale);
    adjustSize();

    const QStringList texts = Product::licenseTexts();
    m_form.license->setHtml(texts.value(QLocale::system().language() == QLocale::German ? 2 : 1));

    const QStringList entry = w->engine
        ? w->engine->readUninstallEntry(QLatin1String(Product::productName))
        : QStringList();
    const Installation found = detectInstallation(entry, w->runningProgram(), w->folders());
    w->installMode = found.mode;
    if (found.mode != InstallMode::Uninstall) {
        w->setupVersion = found.setupVersion;
        w->installedVersion = found.installedVersion;
    }
    w->programFolder = found.programFolder;
    w->dataFolder.clear();
    QString source = w->runningProgram();
    source.truncate(source.lastIndexOf(QLatin1Char('/')) + 1);
    w->sourceFolder = source;

    // The agreement is not asked for: this is the uninstaller, or nothing can be installed.
    if (found.mode == InstallMode::Uninstall || found.mode == InstallMode::VersionConflict)
        QTimer::singleShot(0, w, &QWizard::next);
}
