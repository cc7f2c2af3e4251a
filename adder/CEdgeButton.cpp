/*
 * Paints a captionless button whose edge is sunken at rest and turns raised while it is held down.
 */
#include "adder/CEdgeButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "shared/controls/EdgeDrawing.h"

CEdgeButton::CEdgeButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CEdgeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    DrawEdge(painter, rect(), isDown() ? EdgeStyle::Raised : EdgeStyle::Sunken, palette());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Two pixels in on each side, so the focus frame does not cover the edge.
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
