// The About box, and what the update check it starts tells and asks the user.

#include "mainwindow.h"

#include "mainwindowform.h"
#include "newmsgbox.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

void MainWindow::about()
{
    auto box = std::make_unique<NewMsgBox>(this);
    // The main window may be hidden in the tray. Closing this box must then not count as closing
    // the last window, which would end the program.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowTitle(windowTitle());
    box->setText(tr("%1 Version %2").arg(tr("Kelvaro"), UpdateCheck::ownVersion()));
    box->setInformativeText(tr("Copyright © 2024 Ostrafen Engineering.\nAll rights reserved."));
    const QPixmap logo = resourcePixmap(QStringLiteral(":/icons/ostrafen.png"));
    const int s = displayScale();
    // A scale of 400 keeps the picture's own size; at 100 a width of 256 becomes 256 * 100 / 400 =
    // 64.
    box->setIconPixmap(logo.scaled(logo.width() * s / 400, logo.height() * s / 400,
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The two buttons swap meanings: Cancel is shown as "OK" and Ok as "Update". Enter and Escape
    // therefore just close the box, and only the Ok result starts the check.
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
    if (box->exec() == QMessageBox::Ok)
        updates->start();
    if (isVisible())
        ui->appList->setFocus(Qt::OtherFocusReason);
}

void MainWindow::downloadCompleted(const QString &fileName)
{
    if (updates)
        updates->fileArrived(fileName);
}

// The constructor calls this while it is still initialising members, so the lambdas only capture
// the window here and use it when the check calls them.
UpdateCheck::Answers MainWindow::updateAnswers()
{
    UpdateCheck::Answers answers;
    answers.upToDate = [this](const QString &ownVersion) {
        showMessage(QMessageBox::Information, tr("%1 Version %2").arg(tr("Kelvaro"), ownVersion),
            tr("Your installation is up-to-date."));
    };
    // The offered version is not shown; any answer but Yes declines.
    answers.installNewer = [this](const QString &) {
        return showMessage(QMessageBox::Question,
                   tr("A newer version of %1 is available.").arg(tr("Kelvaro")),
                   tr("Do you want to download and install it?"))
            == QMessageBox::Yes;
    };
    // Without exitConfirmed, closeEvent would only minimise the window. The zero timer lets this
    // callback return to the update check before the window closes.
    answers.installerStarted = [this] {
        saveSettings();
        exitConfirmed = true;
        QTimer::singleShot(0, this, &QWidget::close);
    };
    answers.unavailable = [this](const QString &error) {
        showMessage(QMessageBox::Warning, tr("The update check is not available."), error);
    };
    return answers;
}
