/*
 * Lets the user choose the program folder, derives the data folder from it, and shows the job's
 * progress and outcome. initializePage() fills the page from the shared InstallState, edits keep
 * the data folder in step, and validatePage() writes the program folder back only after every
 * check has passed. runJob() then hands that state to an InstallJob, whose reports return through
 * showStatus(). Paths are held with forward slashes and turned into native separators only for
 * display.
 */
#include "actionpage.h"

#include "datafolder.h"
#include "displayscale.h"
#include "pagetitles.h"
#include "pathcheck.h"
#include "productinfo.h"
#include "specialfolders.h"
#include "wizardmessage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWizard>

namespace {

constexpr int kMaxFolderLength = 260;

// An empty path becomes "/", which is why validatePage() tests the typed text for emptiness and
// not the result.
QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Whether a folder holds anything at all: files, hidden ones, links or subfolders.
bool holdsAnything(const QString &folder)
{
    // A folder that does not exist lists nothing and so counts as empty.
    return !QDir(folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

// Whether something other than a folder has taken the folder's name.
bool takenByFile(const QString &folder)
{
    // The slash is cut off because a path ending in one asks for a folder, and a file of that name
    // would go unnoticed.
    const QFileInfo info(folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder);
    // exists() follows links and is false for a broken one, so isSymLink() is asked too. A link to
    // a folder counts as a folder here.
    return (info.exists() || info.isSymLink()) && !info.isDir();
}

} // namespace

PathValidator::PathValidator(QObject *parent)
    : QValidator(parent)
{
}

// Judges the field at each edit and leaves the input unchanged. Invalid makes the line edit drop
// the keystroke, whereas Intermediate lets it stand, so a path accepted while typing is not yet
// fit for installing; validatePage() checks it again with stricter rules.
QValidator::State PathValidator::validate(QString &input, int &) const
{
    if (isValidPath(input, true, false))
        return Acceptable;
    // A relative folder stays as typed, for leaving the page to refuse: dropping its keystrokes
    // until a separator came turned "opt/x/" into "/x/".
    if (!input.startsWith(QLatin1Char('/')) && isValidPath(QLatin1Char('/') + input, true, false))
        return Intermediate;
    return Invalid;
}

ActionPage::ActionPage(const SetupContext &context)
    : m_context(context)
    , m_chooseFolder([](QWidget *parent, const QString &caption, const QString &start) {
        // Returns an empty string when the user cancels, which on_browseButton_clicked() takes as
        // no change.
        return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
    })
{
    m_form.setupUi(this);

    setPageTitles(*this, m_form.title, m_form.title2);

    m_form.appDir->setMaxLength(kMaxFolderLength);
    m_form.appDir->setValidator(new PathValidator(this));
    // textChanged also fires when code sets the text, so a folder taken from the browse dialog
    // updates the data folder just as typing does.
    connect(m_form.appDir, &QLineEdit::textChanged, this, &ActionPage::prgmDirChanged);
}

ActionPage::~ActionPage() = default;

// Does the work that needs the wizard, because wizard() is still null in the constructor. Going
// back and forward again runs it anew, so it resets the progress and rebuilds the texts from the
// current state.
void ActionPage::initializePage()
{
    InstallState &state = m_context.state;
    setFont(wizard()->font());

    const int iconSide = scaledBy(16, m_context.look.displayScale);
    m_form.browseButton->setIconSize(QSize(iconSide, iconSide));
    m_form.browseButton->setIcon(m_context.look.icon(SetupIconId::ShellProgram));

    setPageLogo(m_form.logo, m_context.look.displayScale);
    adjustSize();

    m_form.progress->setValue(0);

    QString heading;
    QString description;
    switch (state.installMode) {
    case InstallMode::InitialInstall:
        heading = tr("Initial Installation");
        description = tr("No previous installation has been detected.\n"
                         "Click “Continue” to install application.");
        break;
    case InstallMode::Reinstall:
        heading = tr("Re-Installation");
        description = tr("Version %1 of application is already installed.\n"
                         "Click “Continue” to reinstall application.")
                          .arg(QLatin1String(Product::productVersion));
        break;
    case InstallMode::Upgrade:
        heading = tr("Upgrade Installation");
        description = tr("Application version %1 will be upgraded to version %2.\n"
                         "Click “Continue” to upgrade application.")
                          .arg(formatVersion(state.installedVersion),
                              QLatin1String(Product::productVersion));
        break;
    case InstallMode::VersionConflict:
        heading = tr("Conflict of Application Versions");
        description
            = tr("Installed application version %1 is more recent than this version "
                 "(%2).\nPlease uninstall this application prior to installing an "
                 "older version.")
                  .arg(formatVersion(state.installedVersion), formatVersion(state.setupVersion));
        break;
    case InstallMode::Uninstall:
        heading = tr("Uninstall Process");
        description = tr("Click “Continue” to remove application from this computer.");
        break;
    }
    // The first line must end in a line break: runJob() cuts the text there to keep the heading
    // while the description below it is replaced.
    m_form.title2->setText(QStringLiteral("» ") + heading + QStringLiteral(" «\n") + description);
    // A conflict leaves nothing to install. Marking the process as aborted makes validatePage()
    // return at once, without checking any folder. The colour is set for all three groups so that
    // the text stays red when the window is inactive or disabled.
    if (state.installMode == InstallMode::VersionConflict) {
        QPalette palette = m_form.title2->palette();
        for (QPalette::ColorGroup group :
            { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, QPalette::WindowText, QColor(255, 0, 0));
        m_form.title2->setPalette(palette);
        state.processState = ProcessState::Aborted;
    }

    // Both data folder values are set here directly, since setText() emits no signal when the
    // field already holds the same text.
    state.dataFolder = dataFolderFor(state.programFolder);
    m_form.appDir->setText(QDir::toNativeSeparators(state.programFolder));
    m_form.dataDir->setText(QDir::toNativeSeparators(state.dataFolder));

    // Only a first installation chooses its folder; the others work on the installed copy.
    const bool choosable = state.installMode == InstallMode::InitialInstall;
    m_form.appDir->setReadOnly(!choosable);
    m_form.browseButton->setEnabled(choosable);
}

// Without a folder source the result is empty, and validatePage() then skips its check of the data
// folder.
QString ActionPage::dataFolderFor(const QString &programFolder) const
{
    if (!m_context.folders)
        return QString();
    return deriveDataFolder(*m_context.folders, programFolder);
}

// Prefers the x86 folder and falls back to the plain one where the system names no x86 folder. The
// result is empty if neither is known.
QString ActionPage::programFilesFolder() const
{
    if (!m_context.folders)
        return QString();
    const QString x86 = m_context.folders->folderPath(Csidl::ProgramFilesX86);
    return x86.isEmpty() ? m_context.folders->folderPath(Csidl::ProgramFiles) : x86;
}

// Runs on half-typed paths too, so the data folder in the state is provisional until
// validatePage() sets it. The program folder in the state is left alone here.
void ActionPage::prgmDirChanged(const QString &text)
{
    m_context.state.dataFolder = dataFolderFor(QDir::fromNativeSeparators(text));
    m_form.dataDir->setText(QDir::toNativeSeparators(m_context.state.dataFolder));
}

void ActionPage::on_browseButton_clicked()
{
    // Start in the nearest folder that exists; when none does, in the program-files folder.
    QString start = withSlash(QDir::fromNativeSeparators(m_form.appDir->text()));
    // Each round drops the last component: "C:/Apps/New/" loses its slash, then everything after
    // the last remaining one, giving "C:/Apps/". Without the chop the final slash would be found
    // again and the loop would not end. When no slash is left, lastIndexOf() gives -1, the length
    // becomes 0 and the loop stops.
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        start.chop(1);
        start.truncate(start.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (start.isEmpty())
        start = programFilesFolder();

    const QString chosen = m_chooseFolder(this, tr("Create / Select Application Folder"), start);
    if (chosen.isEmpty())
        return;
    m_form.appDir->setText(QDir::toNativeSeparators(withSlash(QDir::fromNativeSeparators(chosen))));
}

// Shows the reason and returns false, so that validatePage() can refuse and stay on the page in
// one statement.
bool ActionPage::refuse(const QString &text, const QString &informativeText)
{
    const SetupLook &look = m_context.look;
    showInstallerMessage(
        wizard(), look.displayScale, [&look](SetupIconId id) { return look.icon(id); },
        QMessageBox::Critical, text, informativeText);
    return false;
}

// Checks from the cheap to the costly: first the form of the path, then forbidden places, and last
// what the disk holds. Returning false keeps the wizard on this page. The path is worked on in
// local variables, so a refusal leaves the program folder in the state as it was.
bool ActionPage::validatePage()
{
    InstallState &state = m_context.state;
    // Once the job is over, or was ruled out by a version conflict, the folders no longer matter
    // and must not hold the user here.
    if (state.processState == ProcessState::Aborted
        || state.processState == ProcessState::Completed)
        return true;

    const QString typed = m_form.appDir->text().trimmed();
    const QString path = withSlash(QDir::fromNativeSeparators(typed));
    m_form.dataDir->clear();

    // An empty field names no folder, also where the appended '/' is the system's root.
    if (typed.isEmpty() || !isValidPath(path, false, false) || hasDotComponent(path))
        return refuse(tr("The application program folder does not represent a valid path."),
            tr("Please check your input."));

    // The program-files folder itself would take the whole common data folder as its own.
    const QString programFiles = programFilesFolder();
    // Asked for separately because programFilesFolder() returns the x86 folder where there is one,
    // and the plain folder would then go unchecked.
    const QString programFiles64
        = m_context.folders ? m_context.folders->folderPath(Csidl::ProgramFiles) : QString();
    // An unknown folder is empty and matches nothing. Case is ignored, so "c:/program files/" is
    // recognised as well.
    const auto isFolder = [&path](const QString &folder) {
        return !folder.isEmpty() && path.compare(folder, Qt::CaseInsensitive) == 0;
    };
    if (isRootFolder(path) || isFolder(programFiles) || isFolder(programFiles64))
        return refuse(tr("The application program folder is a root folder."),
            tr("Installation to a root folder is not supported."));

    const QString data = dataFolderFor(path);
    // The other modes work on an installed copy, whose folders are expected to hold files.
    if (state.installMode == InstallMode::InitialInstall) {
        // Uninstalling deletes the whole program folder, so it must hold nothing of others,
        // not even a subfolder.
        if (takenByFile(path) || (QFileInfo(path).isDir() && holdsAnything(path)))
            return refuse(tr("The application program folder is not empty."),
                tr("Installation to a folder shared with other applications is not supported."));
        // The same holds for the data folder, which is opened to all users and deleted too;
        // only the application's own two files may be there from an earlier installation.
        if (!data.isEmpty()) {
            const QStringList foreign = QDir(data).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            // Starts out true when a file has the folder's name, since listing such a path finds
            // no entries and would let it pass.
            bool shared = takenByFile(data);
            for (const QString &name : foreign) {
                if (name != QLatin1String("kelvo.ini") && name != QLatin1String("kelvo.ctl"))
                    shared = true;
            }
            if (shared)
                return refuse(tr("The application data folder is not empty."),
                    tr("Installation to a folder shared with other applications is not "
                       "supported."));
        }
    }

    // From here on the folder in the state ends in a slash, so file names can be appended to it
    // directly.
    state.programFolder = path;
    state.dataFolder = data;
    m_form.appDir->setText(QDir::toNativeSeparators(path));
    m_form.dataDir->setText(QDir::toNativeSeparators(data));
    return true;
}

// Keeps the heading line and lets showStatus() replace what follows it: from "» Re-Installation
// «\nVersion ..." the part up to and including the line break remains. A text without a line break
// gives an empty heading.
void ActionPage::runJob()
{
    const QString text = m_form.title2->text();
    const int lineBreak = text.indexOf(QLatin1Char('\n'));
    const QString heading = lineBreak < 0 ? QString() : text.left(lineBreak + 1);

    InstallJob job(m_context.engine, m_context.state, m_context.runningProgram);
    QProgressBar *bar = m_form.progress;
    // Both handlers are set before run(), so that the first reports already reach the page. The
    // job and the heading are locals, so the handlers are meant for calls made during run() and
    // not after it.
    job.setProgressHandler([bar](int value) { bar->setValue(value); });
    job.setStatusHandler(
        [this, &heading](const InstallJob::Status &status) { showStatus(heading, status); });
    job.run();
}

// Turns one report of the job into the look of the page. Any phase other than Processing and
// Completed is shown as a failure with its code.
void ActionPage::showStatus(const QString &heading, const InstallJob::Status &status)
{
    QWizard *wizard = this->wizard();
    if (status.phase == InstallJob::Status::Processing) {
        m_form.title2->setText(heading + tr("Processing...") + QLatin1Char('\n'));
        // The folder is locked while the job works with it.
        m_form.appDir->setReadOnly(true);
        m_form.browseButton->setEnabled(false);
        setFocus(Qt::OtherFocusReason);
        // repaint() draws at once, whereas update() would wait for the event loop, and the text
        // could appear only after the work.
        wizard->repaint();
        return;
    }
    if (status.phase == InstallJob::Status::Completed) {
        QString text = heading + tr("Process completed successfully.") + QLatin1Char('\n');
        // A missing PDF viewer only adds a hint; the job still counts as successful and Finish is
        // enabled.
        if (status.noPdfViewer)
            text += QLatin1String("\n\n")
                + tr("It appears that you do not have a PDF viewer application installed\n"
                     "which is a prerequisite to display the user's manual.");
        m_form.title2->setText(text);
        wizard->button(QWizard::FinishButton)->setEnabled(true);
        return;
    }

    QPalette palette = m_form.title2->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, m_form.title2->foregroundRole(), Qt::red);
    m_form.title2->setText(heading + tr("Process failed, error code (%1)").arg(status.code)
        + QLatin1Char('\n') + tr("Please call support to resolve this issue.") + QLatin1Char('\n'));
    m_form.title2->setPalette(palette);
    // After a failure the wizard is left through Cancel, so that button is brought up and Finish
    // is hidden.
    wizard->button(QWizard::CancelButton)->setVisible(true);
    wizard->button(QWizard::CancelButton)->setEnabled(true);
    wizard->button(QWizard::FinishButton)->setEnabled(false);
    wizard->button(QWizard::FinishButton)->setVisible(false);
}
