#include "actionpage.h"

#include "mywizard.h"

#include <QAbstractButton>

ActionPage::ActionPage() = default;

MyWizard *ActionPage::myWizard() const { return qobject_cast<MyWizard *>(wizard()); }

void ActionPage::initializePage()
{
    // Preparing the page again after Back and Next must not run the job twice.
    if (!m_connected) {
        connect(myWizard(), &MyWizard::runInstaller, this, &ActionPage::runJob);
        m_connected = true;
    }
}

bool ActionPage::validatePage() { return true; }

void ActionPage::runJob()
{
    // This page carries out no job: the user can only leave, and nothing claims success.
    MyWizard *w = myWizard();
    w->processState = ProcessState::Aborted;
    w->button(QWizard::FinishButton)->setVisible(false);
    w->button(QWizard::CancelButton)->setEnabled(true);
    w->button(QWizard::CancelButton)->setVisible(true);
}
