/*
 * Draws a frame's border a second time on a see-through child widget that covers the frame and
 * stays topmost. The overlay filters the events of the frame and its direct children: a resize,
 * show or new child of the frame makes it cover the frame again, while a sibling that is shown or
 * restacked only makes it raise itself. The frame owns the overlay and deletes it with its other
 * children.
 */
#include "framekeeper.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

class FrameOverlay : public QWidget
{
public:
    explicit FrameOverlay(QFrame *frame)
        : QWidget(frame)
        , m_frame(frame)
    {
        setObjectName(QStringLiteral("frameOverlay"));
        // Mouse events pass through to the widgets beneath, and with no background filled those
        // widgets stay visible inside the border.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        frame->installEventFilter(this);
        // Children added before the filter was installed sent it no ChildAdded, so they are hooked
        // here. The overlay is already among them and is skipped.
        for (QWidget *sibling : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (sibling != this)
                sibling->installEventFilter(this);
        }
        follow();
    }

protected:
    // The scroll area raises its scroll bars whenever it lays them out: each time, this goes
    // back on top.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame) {
            if (event->type() == QEvent::ChildAdded) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                // A child may still be under construction when ChildAdded arrives; isWidgetType
                // can be relied on even then.
                if (child != this && child->isWidgetType())
                    child->installEventFilter(this);
            }
            if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded
                || event->type() == QEvent::Show)
                follow();
        } else if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) {
            // The overlay does not filter its own events, so this raise does not lead back here.
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        // At 1.0 or 2.0 nothing is drawn; at 1.5 the floor is 1, so the border is painted.
        if (ratio == std::floor(ratio))
            return;
        QStyleOptionFrame option;
        option.initFrom(m_frame);
        option.rect = rect();
        option.lineWidth = m_frame->lineWidth();
        option.midLineWidth = m_frame->midLineWidth();
        option.frameShape = m_frame->frameShape();
        if (m_frame->frameShadow() == QFrame::Sunken)
            option.state |= QStyle::State_Sunken;
        else if (m_frame->frameShadow() == QFrame::Raised)
            option.state |= QStyle::State_Raised;
        QPainter painter(this);
        m_frame->style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, m_frame);
    }

private:
    // Covers the whole frame and stays the topmost child, above scroll bars added later.
    void follow()
    {
        setGeometry(m_frame->rect());
        raise();
    }

    QFrame *m_frame;
};

} // namespace

void keepFrameAboveChildren(QFrame *frame) { new FrameOverlay(frame); }
