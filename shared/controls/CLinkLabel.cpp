/*
 * Shows text in a font description that is kept as a member and applied again after each change.
 * SetOpensOnClick() switches role, focus policy and input handling together; after that, a left
 * press or an opening key leads to Open(), which passes the label's text to the shell opener.
 */
#include "shared/controls/CLinkLabel.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"

CLinkLabel::CLinkLabel(QWidget* parent)
    : QLabel(parent), description_(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    QPalette colors = palette();
    // Setting a role to the colour it already has marks it as the label's own, so a later palette
    // of the parent does not replace it.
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

void CLinkLabel::SetOpensOnClick(bool opens)
{
    opensOnClick_ = opens;
    SetAccessibleRole(this, opens ? QAccessible::Link : QAccessible::StaticText);
    setFocusPolicy(opens ? Qt::TabFocus : Qt::NoFocus);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (opensOnClick_ && event->button() == Qt::LeftButton) Open();
    QLabel::mousePressEvent(event);
}

void CLinkLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (opensOnClick_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        // Returning here keeps the key from QLabel, which could pass it on to the parent.
        return Open();
    }
    QLabel::keyPressEvent(event);
}

void CLinkLabel::Open()
{
    ScopedWaitCursor wait;
    ShellOpen({text(), QString()}, this);
}
