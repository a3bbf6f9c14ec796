#pragma once

#include "newmsgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>

// Answers the next modal NewMsgBox like a user would: once its event loop runs, look at the box
// and click one of its buttons. Without a box, or without that button, error() says why
// (and a box without the button is closed so the test cannot hang).
class MsgBoxClicker
{
public:
    using Inspect = std::function<void(NewMsgBox *box)>;

    void arm(QMessageBox::StandardButton button, Inspect inspect = {})
    {
        m_error = QStringLiteral("no message box was shown");
        QTimer::singleShot(0, [this, button, inspect] {
            auto *box = qobject_cast<NewMsgBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_error.clear();
            if (inspect)
                inspect(box);
            if (QAbstractButton *target = box->button(button)) {
                target->click();
            } else {
                m_error = QStringLiteral("the box has no button %1").arg(int(button));
                box->done(-1);
            }
        });
    }

    QString error() const { return m_error; }

private:
    QString m_error;
};

// The texts of the box's buttons with the given codes, "<missing>" for a code it lacks.
inline QStringList buttonTexts(NewMsgBox *box, const QList<QMessageBox::StandardButton> &codes)
{
    QStringList texts;
    for (QMessageBox::StandardButton code : codes)
        texts << (box->button(code) ? box->button(code)->text() : QStringLiteral("<missing>"));
    return texts;
}

// The logical resolution the test runs at (QT_FONT_DPI with high-DPI scaling off), 96 if unset.
inline int testDpi()
{
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    return dpi > 0 ? dpi : 96;
}

// The display scale expected at testDpi(); -1 for a resolution the tests do not run at.
inline int testScale()
{
    switch (testDpi()) {
    case 96:
        return 100;
    case 120:
        return 125;
    case 144:
        return 150;
    case 192:
        return 200;
    default:
        return -1;
    }
}
