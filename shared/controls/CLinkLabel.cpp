#include "shared/controls/CLinkLabel.h"

#include <QFontDatabase>
#include <QMouseEvent>

#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"

CLinkLabel::CLinkLabel(QWidget* parent)
    : QLabel(parent), description_(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, colors.color(QPalette::WindowText));
    colors.setColor(QPalette::Window, colors.color(QPalette::Button));
    setPalette(colors);
    setAutoFillBackground(true);
    RemakeFont();
}

void CLinkLabel::SetBold(bool bold)
{
    description_.setWeight(bold ? QFont::Bold : QFont::Normal);
    RemakeFont();
}

void CLinkLabel::SetFontSize(int pixels)
{
    description_.setPixelSize(pixels);
    RemakeFont();
}

void CLinkLabel::RemakeFont()
{
    setFont(description_);
    repaint();
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (opensOnClick_ && event->button() == Qt::LeftButton) {
        ScopedWaitCursor wait;
        ShellOpen({text(), QString()}, this);
    }
    QLabel::mousePressEvent(event);
}
