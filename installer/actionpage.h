#pragma once

#include "actionpageform.h"
#include "installjob.h"
#include "setupcontext.h"

#include <QValidator>
#include <QWizardPage>

#include <functional>

// The folder field's check while the user types: a usable path with native separators only,
// no network path. Never the intermediate state.
class PathValidator : public QValidator
{
    Q_OBJECT

public:
    explicit PathValidator(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
};

// The wizard's last page: what will happen, the program and data folders, and the job that
// does it.
class ActionPage : public QWizardPage
{
    Q_OBJECT

public:
    // Asks the user for a folder, starting in start; empty when cancelled.
    using FolderChooser
        = std::function<QString(QWidget *parent, const QString &caption, const QString &start)>;

    explicit ActionPage(const SetupContext &context);
    ~ActionPage() override;

    void initializePage() override;
    // False, after telling the user why, when the program folder cannot be used.
    bool validatePage() override;

    // The data folder that belongs to a program folder ('/' separators); empty when the common
    // data folder is unknown.
    QString dataFolderFor(const QString &programFolder) const;

    // Replaces the system's folder dialog (tests).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // The form's widgets, for the wizard's tests.
    const ActionPageForm &form() const { return m_form; }

public Q_SLOTS:
    void prgmDirChanged(const QString &text);
    void on_browseButton_clicked();
    // Runs the job for the state the pages prepared and shows how it goes.
    void runJob();

private:
    QString programFilesFolder() const;
    // Shows a critical message with the single button Close; false.
    bool refuse(const QString &text, const QString &informativeText);
    // Shows the job's status below the heading, and the buttons that fit it.
    void showStatus(const QString &heading, const InstallJob::Status &status);

    const SetupContext m_context;
    ActionPageForm m_form;
    FolderChooser m_chooseFolder;
};
