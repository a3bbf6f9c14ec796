/*
 * Adapts the shared showMessage to the installer by filling a MessageOrigin with the wizard's
 * window, scale and an icon callback.
 */
#include "wizardmessage.h"

#include "showmessage.h"

namespace {

// The default button texts as the installer's catalogue holds them.
[[maybe_unused]] const char *const kInstallerTexts[] = {
    QT_TRANSLATE_NOOP("MyWizard", "Close"),
    QT_TRANSLATE_NOOP("MyWizard", "&Continue"),
    QT_TRANSLATE_NOOP("MyWizard", "Cancel"),
    QT_TRANSLATE_NOOP("MyWizard", "&Yes"),
    QT_TRANSLATE_NOOP("MyWizard", "&No"),
};

// Codes without a case of their own, QMessageBox::Ok among them, get the Close picture.
SetupIconId wizardIconFor(QMessageBox::StandardButton code)
{
    switch (code) {
    case QMessageBox::Yes:
        return SetupIconId::Ok;
    case QMessageBox::No:
    case QMessageBox::Cancel:
        return SetupIconId::Cancel;
    case QMessageBox::Retry:
        return SetupIconId::Refresh;
    default:
        return SetupIconId::Close;
    }
}

} // namespace

int showInstallerMessage(QWidget *wizard, int displayScale,
    const std::function<QIcon(SetupIconId)> &wizardIcon, QMessageBox::Icon icon,
    const QString &text, const QString &informativeText, const QString &text1, const QString &text2,
    const QString &text3)
{
    MessageOrigin origin;
    origin.window = wizard;
    origin.displayScale = displayScale;
    // The lambda holds its own copy of wizardIcon, so it does not depend on the caller's
    // reference. Calling an empty std::function would throw, hence the empty icon.
    origin.buttonIcon = [wizardIcon](QMessageBox::StandardButton code) {
        return wizardIcon ? wizardIcon(wizardIconFor(code)) : QIcon();
    };
    origin.textContext = "MyWizard";
    // This is a button code, not a picture: wizardIconFor's default case turns it into
    // SetupIconId::Close, where QMessageBox::Cancel would give Cancel.
    origin.questionCancelIcon = QMessageBox::Close;
    return showMessage(origin, icon, text, informativeText, text1, text2, text3);
}
