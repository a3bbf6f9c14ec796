#pragma once

#include "licensepageform.h"
#include "setupcontext.h"

#include <QWizardPage>

// The wizard's first page: the licence agreement. Preparing it finds an installed copy and
// decides what the installer does.
class LicensePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit LicensePage(const SetupContext &context);
    ~LicensePage() override;

    void initializePage() override;

    // The form's widgets, for the wizard's tests.
    const LicensePageForm &form() const { return m_form; }

private:
    const SetupContext m_context;
    LicensePageForm m_form;
};
