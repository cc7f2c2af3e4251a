/*
 * Provides buttons with a hand cursor, a pair of spin arrows that draws itself, and a read-only
 * field that ignores ordinary clicks. The arrows hold no range and do no stepping: mouse, repeat
 * timer and keys end in signals, and the receiver works out the new value. It comes back through
 * ShowValue(), which writes the attached field, and the field's change of text is what makes the
 * arrows announce the value to assistive tools. A value field therefore has to be attached before
 * ShowValue() is called.
 */
#include "calendar/ui/controls/HandControls.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionButton>

#include "calendar/ui/controls/AccessibleSpinArrows.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibleUpdate.h"
#include "platform/ui/Cursors.h"
#include "shared/controls/EdgeDrawing.h"

CHandButton::CHandButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setCursor(HandCursor());
}

void CHandButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    // Just a flat button gets this extra frame, drawn over what QPushButton has painted.
    if (!isFlat() || !hasFocus()) return;
    QPainter painter(this);
    DrawFocusRect(painter, rect().adjusted(1, 1, -1, -1));
}

CHandRadioButton::CHandRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    setCursor(HandCursor());
}

CHandBitmapButton::CHandBitmapButton(QWidget* parent) : CBitmapButton(parent)
{
    setCursor(HandCursor());
}

CHandScrollBar::CHandScrollBar(QWidget* parent) : QWidget(parent)
{
    InstallAccessibleSpinArrows();
    setCursor(HandCursor());
    // The keyboard's stop, not the mouse's: a click on an arrow leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    repeat_.setSingleShot(false);
    connect(&repeat_, &QTimer::timeout, this, &CHandScrollBar::OnRepeatTimer);
}

CHandScrollBar::Part CHandScrollBar::PartAt(const QPoint& point) const
{
    if (!rect().contains(point)) return Part::None;
    // Halves as paintEvent() does: at height 21 the upper arrow has rows 0 to 9 and the lower one
    // rows 10 to 20.
    return point.y() < height() / 2 ? Part::UpArrow : Part::DownArrow;
}

void CHandScrollBar::Report(Part part)
{
    if (part == Part::UpArrow) emit lineUp();
    if (part == Part::DownArrow) emit lineDown();
}

// The first tick comes after the longer initial delay and switches the timer to the repeat
// interval. With the pointer off the pressed arrow the timer runs on silently, so stepping resumes
// when the pointer returns.
void CHandScrollBar::OnRepeatTimer()
{
    repeat_.setInterval(kRepeatIntervalMs);
    if (pointerOnPressed_) Report(pressed_);
}

void CHandScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = PartAt(event->position().toPoint());
    pointerOnPressed_ = pressed_ != Part::None;
    update();
    // The step happens on the press, so a short click gives exactly one and the release none. The
    // timer starts afterwards, so time spent in directly connected receivers does not eat into the
    // delay.
    Report(pressed_);
    if (pressed_ != Part::None) repeat_.start(kRepeatDelayMs);
}

void CHandScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ == Part::None) return;
    // Compared with the arrow first pressed: sliding onto the other one pauses the stepping and
    // does not reverse it.
    const bool onPressed = PartAt(event->position().toPoint()) == pressed_;
    if (onPressed != pointerOnPressed_) {
        pointerOnPressed_ = onPressed;
        update();
    }
}

void CHandScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    repeat_.stop();
    pressed_ = Part::None;
    pointerOnPressed_ = false;
    update();
}

void CHandScrollBar::DrawArrow(QPainter& painter, const QRect& box, Part part) const
{
    // A held arrow pops up again while the pointer is away from it, matching the pause in the
    // repeat.
    const bool sunken = pressed_ == part && pointerOnPressed_;
    painter.fillRect(box, palette().color(QPalette::Button));
    DrawEdge(painter, box, sunken ? EdgeStyle::Sunken : EdgeStyle::Raised, palette());
    // A quarter of the shorter side, but at least 1 so that a tiny box still gets a triangle. A 16
    // by 10 box gives 10 / 4 = 2.
    const int half = std::max(1, std::min(box.width(), box.height()) / 4);
    const QPoint centre = box.center() + (sunken ? QPoint(1, 1) : QPoint(0, 0));
    // Offsets from the centre, with y growing downwards. For half = 2 the up arrow has its tip at
    // -2 and its base at 2. The extra 1 keeps the triangle from collapsing at half = 1, where half
    // / 2 is 0.
    const int tip = part == Part::UpArrow ? -half / 2 - 1 : half / 2 + 1;
    const int base = part == Part::UpArrow ? half / 2 + 1 : -half / 2 - 1;
    const QPolygon triangle{{centre.x(), centre.y() + tip},
                            {centre.x() - half, centre.y() + base},
                            {centre.x() + half, centre.y() + base}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::Dark));
    painter.drawPolygon(triangle);
}

void CHandScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int upperHeight = height() / 2;
    DrawArrow(painter, QRect(0, 0, width(), upperHeight), Part::UpArrow);
    // The lower arrow takes the odd row, so no strip stays unpainted.
    DrawArrow(painter, QRect(0, upperHeight, width(), height() - upperHeight), Part::DownArrow);
    if (hasFocus()) DrawFocusRect(painter, rect().adjusted(2, 2, -2, -2));
}

void CHandScrollBar::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        // Alt+Up is not a step; it goes on to the base class, while Alt+Down asks for the picker.
        if (alt) break;
        emit lineUp();
        return;
    case Qt::Key_Down:
        if (alt) {
            emit pickerRequested();
        } else {
            emit lineDown();
        }
        return;
    case Qt::Key_Space:
    case Qt::Key_F4: emit pickerRequested(); return;
    default: break;
    }
    // Enter, Escape and the rest are the window's.
    QWidget::keyPressEvent(event);
}

CHandScrollBar::CHandScrollBar(const QString& name, QLineEdit* valueField, QWidget* parent)
    : CHandScrollBar(parent)
{
    setAccessibleName(name);
    SetValueField(valueField);
}

// `field` must not be null, as its text is read at once. That text counts as already announced, so
// attaching a field says nothing. The field itself is hidden from assistive tools because the
// arrows speak for it.
void CHandScrollBar::SetValueField(QLineEdit* field)
{
    valueField_ = field;
    announcedValue_ = field->text();
    HideFromAccessibility(field);
    connect(field, &QLineEdit::textChanged, this, &CHandScrollBar::AnnounceValue);
}

void CHandScrollBar::ShowValue(int value, const QString& text)
{
    // Set before the text: setText() emits textChanged at once, and AnnounceValue() reads value_
    // for its event. An unchanged text emits no signal, so nothing is announced.
    value_ = value;
    valueField_->setText(text);
}

void CHandScrollBar::AnnounceValue(const QString& text)
{
    if (text == announcedValue_) return;
    // The update event needs the old text as well as the new, so announcedValue_ is replaced after
    // both events are sent.
    QAccessibleTextUpdateEvent textEvent(this, 0, announcedValue_, text);
    UpdateAccessibility(textEvent);
    QAccessibleValueChangeEvent valueEvent(this, value_);
    UpdateAccessibility(valueEvent);
    announcedValue_ = text;
}

CInertEdit::CInertEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setCursor(Qt::ArrowCursor);
    // Reachable with the keyboard like any field, never by a click.
    setFocusPolicy(Qt::TabFocus);
    // A right-click is the window's (its context menu), not the field's.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CInertEdit::mousePressEvent(QMouseEvent* event)
{
    // Accepting without calling QLineEdit places no cursor and starts no selection, and keeps the
    // press from reaching the parent. The context menu is a separate event, which the policy set
    // in the constructor leaves to the parent.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CInertEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QLineEdit would select a word here.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

// Without a press there is nothing to drag or release; this keeps a held button from selecting.
void CInertEdit::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void CInertEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // Mirrors the press: the same two buttons are swallowed, so QLineEdit sees no release without
    // its press.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
