#include "showmessage.h"

#include "displayscale.h"
#include "newmsgbox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

namespace {

MessageAnswer &messageAnswer()
{
    static MessageAnswer answer;
    return answer;
}

// Default button texts, translated in the caller's context.
const char *const kClose = QT_TRANSLATE_NOOP("WinDialog", "Close");
const char *const kContinue = QT_TRANSLATE_NOOP("WinDialog", "&Continue");
const char *const kCancel = QT_TRANSLATE_NOOP("WinDialog", "Cancel");
const char *const kYes = QT_TRANSLATE_NOOP("WinDialog", "&Yes");
const char *const kNo = QT_TRANSLATE_NOOP("WinDialog", "&No");
// The same texts as the installer's catalogue holds them.
[[maybe_unused]] const char *const kInstallerTexts[] = {
    QT_TRANSLATE_NOOP("MyWizard", "Close"),
    QT_TRANSLATE_NOOP("MyWizard", "&Continue"),
    QT_TRANSLATE_NOOP("MyWizard", "Cancel"),
    QT_TRANSLATE_NOOP("MyWizard", "&Yes"),
    QT_TRANSLATE_NOOP("MyWizard", "&No"),
};

// One button of a set: its code, its text when the caller gives none, and the code whose
// picture it shows.
struct ButtonPlan
{
    QMessageBox::StandardButton button;
    const char *defaultText; // null: the button has no default text
    QString givenText;
    QMessageBox::StandardButton iconCode;
};

// The wizard's icon identifiers for the codes the installer's buttons ask for.
enum WizardIconId { WizardOk = 0, WizardCancel = 1, WizardClose = 2, WizardRefresh = 6 };

int wizardIconFor(QMessageBox::StandardButton code)
{
    switch (code) {
    case QMessageBox::Yes:
        return WizardOk;
    case QMessageBox::No:
    case QMessageBox::Cancel:
        return WizardCancel;
    case QMessageBox::Retry:
        return WizardRefresh;
    default:
        return WizardClose;
    }
}

} // namespace

int showMessage(const MessageOrigin &origin, QMessageBox::Icon icon, const QString &text,
    const QString &informativeText, const QString &text1, const QString &text2,
    const QString &text3)
{
    QList<ButtonPlan> plans;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    switch (icon) {
    case QMessageBox::Information:
    case QMessageBox::Critical:
        plans = { { QMessageBox::Close, kClose, text1, QMessageBox::Close } };
        defaultButton = QMessageBox::Close;
        break;
    case QMessageBox::Warning:
        // The "&Continue" button shows the close picture, not the ok one.
        plans = { { QMessageBox::Ok, kContinue, text1, QMessageBox::Close },
            { QMessageBox::Cancel, kCancel, text2, QMessageBox::Cancel } };
        if (!text3.isEmpty())
            plans.append({ QMessageBox::Retry, nullptr, text3, QMessageBox::Retry });
        defaultButton = QMessageBox::Ok;
        break;
    case QMessageBox::Question:
        plans = { { QMessageBox::Yes, kYes, text1, QMessageBox::Yes },
            { QMessageBox::No, kNo, text2, QMessageBox::No } };
        if (!text3.isEmpty())
            plans.append({ QMessageBox::Cancel, nullptr, text3, origin.questionCancelIcon });
        defaultButton = QMessageBox::Yes;
        break;
    default:
        return 0;
    }

    QPointer<NewMsgBox> box = new NewMsgBox(origin.window);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowTitle(origin.window ? origin.window->windowTitle() : QString());
    box->setText(text);
    if (!informativeText.isEmpty())
        box->setInformativeText(informativeText);
    box->setIcon(icon);

    QMessageBox::StandardButtons standardButtons;
    for (const ButtonPlan &plan : plans)
        standardButtons |= plan.button;
    box->setStandardButtons(standardButtons);
    box->setDefaultButton(defaultButton);
    const QSize iconSize(scaledBy(16, origin.displayScale), scaledBy(16, origin.displayScale));
    for (const ButtonPlan &plan : plans) {
        QAbstractButton *button = box->button(plan.button);
        if (!plan.givenText.isEmpty() || !plan.defaultText)
            button->setText(plan.givenText);
        else
            button->setText(QCoreApplication::translate(origin.textContext, plan.defaultText));
        if (origin.buttonIcon) {
            button->setIconSize(iconSize);
            button->setIcon(origin.buttonIcon(plan.iconCode));
        }
    }

    int result;
    if (const MessageAnswer answer = messageAnswer())
        result = answer(box);
    else
        result = box->exec();
    delete box; // the QPointer is null if the parent took the box with it
    return result;
}

int showInstallerMessage(QWidget *wizard, int displayScale,
    const std::function<QIcon(int iconId)> &wizardIcon, QMessageBox::Icon icon, const QString &text,
    const QString &informativeText, const QString &text1, const QString &text2,
    const QString &text3)
{
    MessageOrigin origin;
    origin.window = wizard;
    origin.displayScale = displayScale;
    origin.buttonIcon = [wizardIcon](QMessageBox::StandardButton code) {
        return wizardIcon ? wizardIcon(wizardIconFor(code)) : QIcon();
    };
    origin.textContext = "MyWizard";
    origin.questionCancelIcon = QMessageBox::Close;
    return showMessage(origin, icon, text, informativeText, text1, text2, text3);
}

void setMessageAnswer(MessageAnswer answer) { messageAnswer() = std::move(answer); }
