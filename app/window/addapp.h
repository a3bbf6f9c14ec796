#pragma once

#include "windialog.h"

#include <memory>

class IconProvider;
class ProcessList;
struct AddAppForm;

// Offers the programs that run now, named as the checks will see them, and hands the chosen
// one back. The list is taken at construction and again by Refresh, never on its own.
class AddApp : public WinDialog
{
    Q_OBJECT

public:
    // processes may be null: the list then stays empty.
    AddApp(QWidget *parent, const IconProvider &icons, const ProcessList *processes);
    ~AddApp() override;

    // The program file name chosen with OK; empty until then.
    QString selectedName() const { return m_selectedName; }

public Q_SLOTS:
    void on_refreshButton_clicked();
    void on_okButton_clicked();
    void on_cancelButton_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<AddAppForm> ui;
    const ProcessList *m_processes;
    QString m_selectedName;
};
