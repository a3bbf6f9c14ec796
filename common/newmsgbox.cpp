#include "newmsgbox.h"

#include "displayscale.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>

NewMsgBox::NewMsgBox(QWidget *parent)
    : QMessageBox(parent)
    , m_displayScale(screenDisplayScale())
{
}

void NewMsgBox::keepInformativeLinesWhole()
{
    auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label || label->text().isEmpty())
        return;
    // QMessageBox wraps the informative text to the width of the main text, which breaks lines
    // the author already broke by hand; let them keep their width up to a readable limit.
    label->setWordWrap(false);
    const int natural = label->sizeHint().width();
    label->setWordWrap(true);
    const QScreen *screen = this->screen();
    int limit = scaledBy(500, m_displayScale);
    if (screen)
        limit = qMin(limit, screen->availableGeometry().width() / 2);
    label->setMinimumWidth(qMin(natural, limit));
}

void NewMsgBox::resizeEvent(QResizeEvent *event)
{
    const int s = m_displayScale;
    equalizeButtons(findChildren<QAbstractButton *>(), s);

    if (!m_adjusted) {
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            const int margin = scaledBy(12, s);
            grid->setContentsMargins(margin, margin, margin, margin);
            grid->setHorizontalSpacing(scaledSpacing(grid->horizontalSpacing(), s));
            grid->setVerticalSpacing(scaledSpacing(grid->verticalSpacing(), s));
        }
        const QList<QWidget *> widgets = findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            QMargins m = widget->contentsMargins();
            // The button row keeps 12 pixels (scaled) from the text above it.
            if (qstrcmp(widget->metaObject()->className(), "QDialogButtonBox") == 0)
                m.setTop(12);
            widget->setContentsMargins(scaledBy(m.left(), s), scaledBy(m.top(), s),
                scaledBy(m.right(), s), scaledBy(m.bottom(), s));
        }
        keepInformativeLinesWhole();
        m_adjusted = true;
    }
    QMessageBox::resizeEvent(event);
}
