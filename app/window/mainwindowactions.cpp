// What the buttons do: add, edit and delete applications, open the setup, the power options
// and the manual, and exit.

#include "mainwindow.h"

#include "dialogrunner.h"
#include "enginecontroller.h"
#include "kelvostate.h"
#include "mainwindowform.h"
#include "platform.h"
#include "trayicon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>

namespace {

// Anyone can name a program "<b>x</b>.exe": the question must show it as written.
QString asPlainText(const QString &text)
{
    // Escapes the characters that would start markup, and keeps runs of spaces that rich text
    // would otherwise collapse into one.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

} // namespace

void MainWindow::on_editButton_clicked()
{
    QTableWidget *table = ui->appList;
    const int row = table->currentRow();
    // The current row is -1 when nothing is selected; the item check covers a row without a name
    // cell.
    if (row >= 0 && table->item(row, 0)) {
        const QString name = table->item(row, 0)->text();
        int level = levelOfRow(row);
        bool always = alwaysOfRow(row);
        // Level and mode go in as the present choice and come back as the new one. On cancel
        // neither the row nor the entry changes.
        if (m_context.dialogs.editApplication(this, name, &level, &always)) {
            setLevelCell(row, level);
            setModeCell(row, always);
            // The table sorts itself, so a row number says nothing about the position in apps; the
            // name links the two.
            if (AppEntry *entry = findEntry(name)) {
                entry->level = level;
                entry->always = always;
                saveSettings();
            }
        }
    }
    table->setFocus(Qt::OtherFocusReason);
}

// A name already in the list is not added twice: its row is selected instead. Both cases go on to
// the edit dialog, and cancelling that keeps the new entry with level 0 and always active.
void MainWindow::on_addButton_clicked()
{
    QTableWidget *table = ui->appList;
    QString name;
    if (m_context.dialogs.addApplication(this, &name)) {
        const QList<QTableWidgetItem *> found
            = table->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found.isEmpty()) {
            const AppEntry entry { name, 0, true };
            // With sorting on, the row could move as soon as its name is set, and the remaining
            // cells would land in another row.
            table->setSortingEnabled(false);
            table->setRowCount(table->rowCount() + 1);
            fillRow(table->rowCount() - 1, entry);
            table->setSortingEnabled(true);
            // Turning sorting back on may have moved the new row away from the end, so it is
            // looked up by name.
            selectRowOf(name);
            apps.append(entry);
            saveSettings();
            updateAddButton();
            // A start with an empty list leaves the checks off; the first entry sets them going,
            // provided the profiles validate.
            m_engine->setChecksAllowed(validateProfiles());
            m_engine->startChecks();
        } else {
            table->selectRow(found.first()->row());
        }
        // Edits the table's current row, so both branches must have selected the right one.
        on_editButton_clicked();
    }
    table->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_deleteButton_clicked()
{
    QTableWidget *table = ui->appList;
    int row = table->currentRow();
    if (row >= 0 && table->item(row, 0)) {
        const QString name = table->item(row, 0)->text();
        const int answer = showMessage(QMessageBox::Question, asPlainText(name),
            tr("Do you want to delete this application from the list?"));
        if (answer == QMessageBox::Yes) {
            apps.removeIf([&](const AppEntry &entry) { return entry.name == name; });
            saveSettings();
            updateAddButton();
            table->removeRow(row);
            // Keeps a neighbour selected. Deleting row 2 of three leaves two rows, so the
            // selection moves to row 1; deleting the only row gives -1 and selects nothing.
            if (row == table->rowCount())
                --row;
            if (row >= 0)
                table->selectRow(row);
            // Deleting can only switch the checks off, never on.
            if (apps.isEmpty() || !validateProfiles())
                m_engine->setChecksAllowed(false);
        }
    }
    table->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_setupButton_clicked()
{
    if (m_context.dialogs.setup(this)) {
        saveSettings();
        m_engine->profilesChanged();
        m_tray->showSchemes(m_context.state.profiles);
        if (!apps.isEmpty())
            m_engine->setChecksAllowed(true);
        // The level in force takes its new scheme now, not at its next change: after the first
        // Setup nothing else would apply Green.
        if (m_engine->level() <= Level::Red)
            m_engine->applyLevel(m_engine->level());
        // Restarted so that a new interval takes effect.
        m_engine->stopChecks();
        m_engine->startChecks();
        // Relayout is requested because the setup may have switched the pictures on or off, which
        // changes the size the buttons need.
        applyButtonIcons(true);
        m_tray->showLevel(m_engine->level());
        // The pictures follow a new theme.
        for (int row = 0; row < ui->appList->rowCount(); ++row)
            setLevelCell(row, levelOfRow(row));
    }
    ui->appList->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_exitButton_clicked()
{
    if (showMessage(QMessageBox::Question, tr("Do you want to exit this application?"),
            tr("Power plans will not be managed anymore."))
        != QMessageBox::Yes)
        return;
    saveSettings();
    // closeEvent reads this flag: when set, it accepts the close and quits the program; otherwise
    // it would only minimise the window.
    exitConfirmed = true;
    // Closes once this slot has returned, from the event loop.
    QTimer::singleShot(0, this, &QWidget::close);
}

void MainWindow::on_powerOptions_clicked()
{
    QString program;
    QStringList arguments;
    // The process starts only if a command was found; either failure leads to the same message.
    if (!m_context.platform.shell->powerOptionsCommand(&program, &arguments)
        || !QProcess::startDetached(program, arguments))
        showMessage(QMessageBox::Critical,
            m_context.platform.shell->powerOptionsAreWindows()
                ? tr("System Error\n\nThe Windows Power Options failed to open.")
                : tr("System Error\n\nThe power settings failed to open."));
}

void MainWindow::on_helpButton_clicked()
{
    const QString program = m_context.platform.program->filePath();
    // The manual is expected beside the program. Without a known program path, the running
    // executable's folder is used.
    QString path
        = program.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(program).path();
    // A root folder such as "C:/" already ends with the separator.
    if (!path.endsWith(u'/'))
        path += u'/';
    const bool german = m_context.systemLocale().language() == QLocale::German;
    path += QLatin1String(german ? "kelvo_de.pdf" : "kelvo_en.pdf");
    const QString failure = tr("System Error\n\nThe user's manual\n“%1”\nfailed to open.")
                                .arg(QDir::toNativeSeparators(path));
    // The opener may report its failure only after it has started.
    QPointer<MainWindow> window(this);
    // The window may be gone by the time this runs; the QPointer is null then and nothing is
    // shown. The message is captured by value, so it outlives this method.
    const auto failedLater = [window, failure] {
        if (window)
            window->showMessage(QMessageBox::Critical, failure);
    };
    // False reports a failure at once; one found later arrives through failedLater.
    if (!m_context.platform.shell->openDocument(path, failedLater))
        showMessage(QMessageBox::Critical, failure);
}
