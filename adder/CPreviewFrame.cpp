/*
 * Paints QFrame's sunken edge first, then has the referenced panel draw inside it, so the panel
 * must outlive this frame.
 */
#include "adder/CPreviewFrame.h"

#include <QPainter>

#include "shared/imaging/CPicturePanel.h"

CPreviewFrame::CPreviewFrame(const CPicturePanel& panel, QWidget* parent)
    : QFrame(parent), panel_(panel)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(3);
}

void CPreviewFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    panel_.Draw(painter, contentsRect());
}
