#pragma once

#include "newmsgbox.h"
#include "showmessage.h"

#include <QLabel>
#include <QTextDocument>

// Answers every message box with Close while it lives, noting what the user would read in
// the last one: its icon, title and text as rendered, whatever format the box was given.
class MessageLog
{
public:
    int shown = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString informative;

    MessageLog()
        : m_answer([this](NewMsgBox *box) {
            ++shown;
            icon = box->icon();
            title = box->windowTitle();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QTextDocument document;
            if (label->textFormat() == Qt::PlainText
                || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
                document.setPlainText(label->text());
            else
                document.setHtml(label->text());
            text = document.toPlainText();
            informative = box->informativeText();
            return int(QMessageBox::Close);
        })
    {
    }

private:
    ScopedMessageAnswer m_answer;
};
