/*
 * Shows the licence and, while the page is being prepared, fills the shared state with the mode,
 * versions and folders that the later steps work from. Without an engine no entry is read, which
 * counts as nothing installed. When there is nothing to agree to, a zero timer moves the wizard on
 * after the preparation has returned.
 */
#include "licensepage.h"

#include "installdetection.h"
#include "installengine.h"
#include "pagetitles.h"
#include "productinfo.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QTextBrowser>
#include <QTimer>
#include <QWizard>

LicensePage::LicensePage(const SetupContext &context)
    : m_context(context)
{
    m_form.setupUi(this);

    setPageTitles(*this, m_form.title, m_form.title2);

    // The asterisk makes the field mandatory, so the Next button stays disabled until the box is
    // ticked.
    registerField(QStringLiteral("license*"), m_form.agreed);
}

LicensePage::~LicensePage() = default;

void LicensePage::initializePage()
{
    QWizard *w = wizard();
    InstallState &state = m_context.state;
    // Replaces the font that setupUi gave the page.
    setFont(w->font());

    setPageLogo(m_form.logo, m_context.look.displayScale);
    adjustSize();

    const QStringList texts = Product::licenseTexts();
    // value gives an empty text for an index beyond the list, so a missing licence text does not
    // stop the page.
    m_form.license->setHtml(texts.value(QLocale::system().language() == QLocale::German ? 2 : 1));

    const QStringList entry = m_context.engine
        ? m_context.engine->readUninstallEntry(QLatin1String(Product::productName))
        : QStringList();
    const Installation found
        = detectInstallation(entry, m_context.runningProgram, m_context.folders);
    state.installMode = found.mode;
    // For an uninstaller the detection compares no versions, so those in the state are left alone.
    if (found.mode != InstallMode::Uninstall) {
        state.setupVersion = found.setupVersion;
        state.installedVersion = found.installedVersion;
    }
    state.programFolder = found.programFolder;
    state.dataFolder.clear();
    // The folder keeps its final '/': /tmp/k/setup gives /tmp/k/.
    QString source = m_context.runningProgram;
    source.truncate(source.lastIndexOf(QLatin1Char('/')) + 1);
    state.sourceFolder = source;

    // The agreement is not asked for: this is the uninstaller, or nothing can be installed.
    if (found.mode == InstallMode::Uninstall || found.mode == InstallMode::VersionConflict)
        QTimer::singleShot(0, w, &QWizard::next);
}
