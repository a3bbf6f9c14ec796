#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QMessageBox>

class QAbstractButton;
class QLayout;

// The base of the application's main window and of all its dialogs: scales the window's layout
// once by the display scale, offers scaled sizes, and shows every message.
class WinDialog : public QDialog
{
    Q_OBJECT

public:
    // Dialog with a title bar; fixedSize adds the fixed-size hint. Without a parent the window
    // ends the program when it closes.
    WinDialog(QWidget *parent, bool fixedSize);

    // Percent taken from the screen at construction: 100, 125, 150 or 200.
    int displayScale() const { return m_displayScale; }
    // Whether the first resize has scaled the layout yet.
    bool layoutScaled() const { return m_layoutScaled; }

    // value × displayScale / 100, truncated.
    int scaled(int value) const;
    // The square size of button icons: 16 scaled.
    QSize buttonIconSize() const;
    // Gives all buttons the same minimum size: at least 75 scaled wide, or the widest size
    // hint, and 25 scaled high. Returns the common width.
    int equalizeButtons(const QList<QAbstractButton *> &buttons) const;
    // Scales the margins and spacings of a layout, its nested layouts and the contents margins
    // of its widgets. Does nothing for a null layout.
    void scaleLayout(QLayout *layout) const;

    // Shows a modal message box on behalf of this window (the button sets are described at
    // ::showMessage). Returns the QMessageBox::StandardButton chosen, or 0 for an icon other
    // than Information, Warning, Critical and Question.
    int showMessage(QMessageBox::Icon icon, const QString &text,
        const QString &informativeText = QString(), const QString &text1 = QString(),
        const QString &text2 = QString(), const QString &text3 = QString());

    // Whether message boxes of this window put pictures on their buttons; false here.
    virtual bool showButtonIcons() const;
    // The picture for a button code of a message box; an empty icon here.
    virtual QIcon buttonIcon(QMessageBox::StandardButton button) const;

protected:
    // Scales the layout on the first resize, which Qt delivers before the first paint.
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_displayScale;
    bool m_layoutScaled = false;
};
