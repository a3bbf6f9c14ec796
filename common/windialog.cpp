/*
 * Gives a window its flags, scales its layout once, and puts up messages in its name. The scale is
 * read at construction, while the layout waits for the first resize, when a subclass has had the
 * chance to build it; a layout set later is not scaled by itself. Messages go to the free
 * showMessage(), with button pictures coming from two virtual methods that a subclass overrides
 * together.
 */
#include "windialog.h"

#include "displayscale.h"
#include "showmessage.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>

WinDialog::WinDialog(QWidget *parent, bool fixedSize)
    : QDialog(parent)
    , m_displayScale(screenDisplayScale())
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint;
    if (fixedSize)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_QuitOnClose, parent == nullptr);
}

int WinDialog::scaled(int value) const { return scaledBy(value, m_displayScale); }

QSize WinDialog::buttonIconSize() const { return QSize(scaled(16), scaled(16)); }

int WinDialog::equalizeButtons(const QList<QAbstractButton *> &buttons) const
{
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    return ::equalizeButtons(buttons, m_displayScale);
}

// Multiplies what it finds, so a second call on the same layout scales it again: at 150 percent a
// margin of 10 becomes 15, then 22.
void WinDialog::scaleLayout(QLayout *layout) const
{
    if (!layout)
        return;
    const auto spacing = [this](int value) { return scaledSpacing(value, m_displayScale); };

    int left, top, right, bottom;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    layout->setContentsMargins(scaled(left), scaled(top), scaled(right), scaled(bottom));

    const char *className = layout->metaObject()->className();
    // Grids and forms hold two spacings that may differ, so each is scaled by itself; spacing()
    // gives -1 for a grid whose two are unequal.
    if (qstrcmp(className, "QGridLayout") == 0) {
        auto *grid = static_cast<QGridLayout *>(layout);
        grid->setHorizontalSpacing(spacing(grid->horizontalSpacing()));
        grid->setVerticalSpacing(spacing(grid->verticalSpacing()));
    } else if (qstrcmp(className, "QFormLayout") == 0) {
        auto *form = static_cast<QFormLayout *>(layout);
        form->setHorizontalSpacing(spacing(form->horizontalSpacing()));
        form->setVerticalSpacing(spacing(form->verticalSpacing()));
    } else {
        layout->setSpacing(spacing(layout->spacing()));
    }

    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // A widget in the layout has only its contents margins scaled; a layout set on that widget
        // is not entered. Spacers match neither branch.
        if (QLayout *child = item->layout()) {
            scaleLayout(child);
        } else if (QWidget *widget = item->widget()) {
            const QMargins m = widget->contentsMargins();
            widget->setContentsMargins(
                scaled(m.left()), scaled(m.top()), scaled(m.right()), scaled(m.bottom()));
        }
    }
}

int WinDialog::showMessage(QMessageBox::Icon icon, const QString &text,
    const QString &informativeText, const QString &text1, const QString &text2,
    const QString &text3)
{
    MessageOrigin origin;
    origin.window = this;
    origin.displayScale = m_displayScale;
    if (showButtonIcons()) {
        origin.buttonIcon = [this](QMessageBox::StandardButton code) { return buttonIcon(code); };
    }
    return ::showMessage(origin, icon, text, informativeText, text1, text2, text3);
}

bool WinDialog::showButtonIcons() const { return false; }

QIcon WinDialog::buttonIcon(QMessageBox::StandardButton) const { return QIcon(); }

void WinDialog::resizeEvent(QResizeEvent *event)
{
    if (!m_layoutScaled) {
        scaleLayout(layout());
        m_layoutScaled = true;
    }
    QDialog::resizeEvent(event);
}
