// The About box and what its update check does with each downloaded file.

#include "mainwindow.h"

#include "mainwindowform.h"
#include "newmsgbox.h"
#include "platform.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

namespace {

const QString programVersion = QStringLiteral(KELVARO_VERSION);
// app/update/download.cpp spells out the same name to pick its size cap and deadline, so both
// places must change together.
const QString descriptionName = QStringLiteral("kelvo.xml");

} // namespace

void MainWindow::about()
{
    auto box = std::make_unique<NewMsgBox>(this);
    // Closing the box while the main window is hidden in the tray must not count as closing the
    // last window, which could end the program.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowTitle(windowTitle());
    box->setText(tr("%1 Version %2").arg(tr("Kelvaro"), programVersion));
    box->setInformativeText(tr("Copyright © 2024 Ostrafen Engineering.\nAll rights reserved."));
    const QPixmap logo = resourcePixmap(QStringLiteral(":/icons/ostrafen.png"));
    const int s = displayScale();
    // Multiplying first keeps the integer division useful: a logo 400 pixels wide becomes 100 wide
    // at a scale of 100 and 150 at 150, while s / 400 alone would be 0 for both.
    box->setIconPixmap(logo.scaled(logo.width() * s / 400, logo.height() * s / 400,
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Roles and labels differ: the button reading OK is Cancel, so Enter, Escape and closing the
    // box all leave without an update check, and Ok stands for Update.
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    QAbstractButton *close = box->button(QMessageBox::Cancel);
    QAbstractButton *update = box->button(QMessageBox::Ok);
    close->setText(tr("OK"));
    update->setText(tr("&Update"));
    if (m_context.icons.iconsInButtons()) {
        close->setIcon(m_context.icons.icon(IconId::Ok));
        update->setIcon(m_context.icons.icon(IconId::Update));
    }
    if (box->exec() == QMessageBox::Ok) {
        if (UpdateTransfers *transfers = updateDownload())
            transfers->execute(m_context.update.descriptionUrl);
    }
    if (isVisible())
        ui->appList->setFocus(Qt::OtherFocusReason);
}

// Builds the transfers on first use and hands out the same object afterwards. A failed create
// shows its warning and leaves download null, so callers test the result and the next call tries
// again.
UpdateTransfers *MainWindow::updateDownload()
{
    if (download)
        return download.get();
    UpdateTransfers::Settings downloads;
    downloads.limits = m_context.update.limits;
    downloads.ssl = m_context.update.ssl;
    // The name test captures the raw pointer, so the trust object must outlive download. Without
    // one, the installer test and the suffix keep their defaults.
    if (InstallerTrust *trust = m_context.platform.trust.get()) {
        downloads.isInstaller
            = [trust](const QString &name) { return trust->isInstallerName(name); };
        downloads.signatureSuffix = trust->signatureSuffix();
    }
    downloads.completed = [this](const QString &fileName) { downloadCompleted(fileName); };
    QString error;
    download = UpdateTransfers::create(downloads, &error);
    if (!download)
        showMessage(QMessageBox::Warning, tr("The update check is not available."), error);
    return download.get();
}

// Runs twice in a full update: first for the description, where a Yes starts the installer's
// transfer, then for that installer.
void MainWindow::downloadCompleted(const QString &fileName)
{
    InstallerTrust *trust = m_context.platform.trust.get();
    if (fileName.endsWith(descriptionName)) {
        const PadInfo pad = download->readDescription(fileName);
        download->release(fileName);
        // Only an installer fetched over https is offered: a plain http one counts as none.
        if (pad.version.isEmpty() || pad.url.isEmpty()
            || QUrl(pad.url, QUrl::TolerantMode).scheme() != QLatin1String("https"))
            return;
        if (download->isNewerVersion(pad.version, programVersion)) {
            if (showMessage(QMessageBox::Question,
                    tr("A newer version of %1 is available.").arg(tr("Kelvaro")),
                    tr("Do you want to download and install it?"))
                == QMessageBox::Yes)
                download->execute(pad.url);
        } else {
            showMessage(QMessageBox::Information,
                tr("%1 Version %2").arg(tr("Kelvaro"), programVersion),
                tr("Your installation is up-to-date."));
        }
    } else if (trust && trust->isInstallerName(QFileInfo(fileName).fileName())) {
        // The program ends only when its successor runs; else everything stays as it was.
        if (!trust->verify(fileName) || !m_context.platform.shell->startInstaller(fileName)) {
            // Reached when verification fails, in which case || skips startInstaller, or when the
            // start itself fails.
            download->release(fileName);
            return;
        }
        // Elevation may still be asking for the password when this window is gone; a later
        // start clears the folder.
        download->keep(fileName);
        saveSettings();
        exitConfirmed = true;
        // Queued so that this callback returns to the transfer code before the window closes.
        QTimer::singleShot(0, this, &QWidget::close);
    } else {
        // Without a trust object an installer ends up here too and is dropped unstarted.
        download->release(fileName);
    }
}
