#pragma once

#include <QWizardPage>

class QLabel;

// The wizard's first page.
class LicensePage : public QWizardPage
{
    Q_OBJECT

public:
    LicensePage();

private:
    QLabel *m_title;
    QLabel *m_title2;
};
