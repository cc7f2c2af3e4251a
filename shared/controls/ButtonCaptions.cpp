/*
 * Joins a second clickable widget to a button by forwarding its pressed, released and clicked
 * signals, so one mouse action on the caption drives the button.
 */
#include "shared/controls/ButtonCaptions.h"

#include "platform/ui/Accessibility.h"

void PressButtonFromCaption(QAbstractButton* caption, QAbstractButton* button)
{
    caption->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    caption->setFocusPolicy(Qt::NoFocus);
    HideFromAccessibility(caption);
    // The pointer the button shows (the hand where buttons show it) says the caption is its.
    caption->setCursor(button->cursor());
    QObject::connect(caption, &QAbstractButton::pressed, button, [button] {
        // A disabled button must not look pressed. The other two handlers need no test: raising a
        // button is harmless, and click() does nothing while it is disabled.
        if (button->isEnabled()) button->setDown(true);
    });
    QObject::connect(caption, &QAbstractButton::released, button,
                     [button] { button->setDown(false); });
    QObject::connect(caption, &QAbstractButton::clicked, button, &QAbstractButton::click);
}

CPaintedCaption::CPaintedCaption(QAbstractButton* button, const QRect& area)
    : QAbstractButton(button->parentWidget()), button_(button)
{
    setGeometry(area);
    PressButtonFromCaption(this, button);
}

void CPaintedCaption::paintEvent(QPaintEvent*) {}
