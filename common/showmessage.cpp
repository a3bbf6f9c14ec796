/*
 * Builds a message box whose icon picks the buttons, gives them texts and pictures, and returns
 * the code of the button that closed it. The choice is first laid down as a list of ButtonPlan
 * entries; one pass over that list creates the buttons and a second one dresses them. A function
 * stored through setMessageAnswer() can supply the result in place of exec(); it is kept for the
 * whole process and stays in force until it is replaced.
 */
#include "showmessage.h"

#include "displayscale.h"
#include "newmsgbox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

namespace {

// Hands out the one stored answer by reference, so that showMessage() can read it and
// setMessageAnswer() can replace it. As a local static it is constructed on the first call,
// whatever the order in which other static objects start.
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

// One button of a set: its code, its text when the caller gives none, and the code whose
// picture it shows.
struct ButtonPlan
{
    QMessageBox::StandardButton button;
    const char *defaultText; // null: the button has no default text
    QString givenText;
    QMessageBox::StandardButton iconCode;
};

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
        // An empty text3 means no third button at all, so Retry never appears without a caption.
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

    // The buttons must exist before they are dressed: button() returns null for a code that is not
    // in the box.
    QMessageBox::StandardButtons standardButtons;
    for (const ButtonPlan &plan : plans)
        standardButtons |= plan.button;
    box->setStandardButtons(standardButtons);
    box->setDefaultButton(defaultButton);
    const QSize iconSize(scaledBy(16, origin.displayScale), scaledBy(16, origin.displayScale));
    for (const ButtonPlan &plan : plans) {
        QAbstractButton *button = box->button(plan.button);
        // A null default text must not reach translate(), so such a plan takes its given text in
        // either case.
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
    // Works on a copy, so an answer that sets another one while it runs does not destroy the
    // function being executed.
    if (const MessageAnswer answer = messageAnswer())
        result = answer(box);
    else
        result = box->exec();
    delete box; // the QPointer is null if the parent took the box with it
    return result;
}

void setMessageAnswer(MessageAnswer answer) { messageAnswer() = std::move(answer); }
