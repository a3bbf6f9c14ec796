#pragma once

#include "setupicons.h"

#include <QIcon>
#include <QMessageBox>

#include <functional>

// The installer's showMessage, for its wizard: the box is titled with the wizard's title, the
// default texts are translated in the context "MyWizard", and every button has an icon of
// 16 × displayScale / 100 pixels taken from wizardIcon, the wizard's `icon` operation: Close,
// "&Continue" and a Question's third button show Close; No and a Warning's Cancel show Cancel;
// Yes shows Ok; Retry shows Refresh. The result is showMessage's.
int showInstallerMessage(QWidget *wizard, int displayScale,
    const std::function<QIcon(SetupIconId)> &wizardIcon, QMessageBox::Icon icon,
    const QString &text, const QString &informativeText = QString(),
    const QString &text1 = QString(), const QString &text2 = QString(),
    const QString &text3 = QString());
