#pragma once

#include <QWizardPage>

class MyWizard;

// The wizard's last page: what will happen, and the job that does it.
class ActionPage : public QWizardPage
{
    Q_OBJECT

public:
    ActionPage();

    void initializePage() override;
    bool validatePage() override;

public Q_SLOTS:
    void runJob();

private:
    MyWizard *myWizard() const;

    bool m_connected = false;
};
