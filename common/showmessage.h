#pragma once

#include <QIcon>
#include <QMessageBox>

#include <functional>

class NewMsgBox;

// Who shows a message and how its buttons look. WinDialog and the installer's wizard each
// fill one of these; everything else about the box is the same for both programs.
struct MessageOrigin
{
    // The calling window: the box's parent; its current title becomes the box's title.
    QWidget *window = nullptr;
    // The caller's display scale; button icons are 16 × scale / 100 pixels.
    int displayScale = 100;
    // The picture for a requested button code; left empty, the buttons get no icons and keep
    // Qt's icon size.
    std::function<QIcon(QMessageBox::StandardButton)> buttonIcon;
    // Translation context of the default button texts.
    const char *textContext = "WinDialog";
    // The code whose picture a Question's optional third button (Cancel) shows.
    QMessageBox::StandardButton questionCancelIcon = QMessageBox::Cancel;
};

// Shows a modal NewMsgBox with the button set that the icon selects:
//   Information, Critical: Close ("Close");
//   Warning: Ok ("&Continue", default), Cancel ("Cancel"), and Retry (text3) when text3 is set;
//   Question: Yes ("&Yes", default), No ("&No"), and Cancel (text3) when text3 is set.
// text1 and text2 replace the first two buttons' default texts when not empty. Returns the
// QMessageBox::StandardButton of the button that closed the box; 0, without showing anything,
// for any other icon.
int showMessage(const MessageOrigin &origin, QMessageBox::Icon icon, const QString &text,
    const QString &informativeText = QString(), const QString &text1 = QString(),
    const QString &text2 = QString(), const QString &text3 = QString());

// The test seam. While an answer is set, showMessage builds the box completely and hands it to
// the answer instead of running it; the answer's return value is showMessage's result (it may
// also run box->exec() itself). The box is destroyed afterwards.
using MessageAnswer = std::function<int(NewMsgBox *box)>;
void setMessageAnswer(MessageAnswer answer);

// Sets an answer for the lifetime of the object and clears it again.
class ScopedMessageAnswer
{
public:
    explicit ScopedMessageAnswer(MessageAnswer answer) { setMessageAnswer(std::move(answer)); }
    ~ScopedMessageAnswer() { setMessageAnswer(nullptr); }
    ScopedMessageAnswer(const ScopedMessageAnswer &) = delete;
    ScopedMessageAnswer &operator=(const ScopedMessageAnswer &) = delete;
};
