/*
 * Lays text out in lines, paints them over a gradient and manages how long the overlay stays up.
 * Show() closes what was open, places the popup and starts the timer; the timer, a key or a mouse
 * press then all end in Close(). The open flag and the remembered focus widget tie the two
 * together, so the focus goes back only if the popup still holds it.
 */
#include "shared/controls/CTextPopup.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "platform/base/MulDiv.h"
#include "platform/ui/Accessibility.h"

namespace {

int FirstLineTop(const QString& text, int height, int lineHeight)
{
    const int lineFeeds = static_cast<int>(text.count(u'\n'));
    if (lineFeeds == 0) return lineHeight;
    // Half of the spare rows go above the text. With height 241, line height 16 and 3 line feeds,
    // 15 rows fit, 12 are spare, and the top is 6 * 16 = 96. Too many lines give a small or
    // negative result, which is raised to one line height.
    const int top = ((height / lineHeight - lineFeeds) >> 1) * lineHeight;
    return top < lineHeight ? lineHeight : top;
}

}  // namespace

std::vector<TextPopupLine> LayoutTextPopupLines(const QString& text, int height, int lineHeight)
{
    std::vector<TextPopupLine> lines;
    // The line height is a divisor below.
    if (lineHeight <= 0) return lines;
    int top = FirstLineTop(text, height, lineHeight);
    qsizetype position = 0;
    // A line feed right at the start of a line ends the layout; a blank line holding its carriage
    // return does not. The test also keeps the length below from going negative.
    while (position < text.size() && text[position] != u'\n') {
        qsizetype end = text.indexOf(u'\n', position);
        const bool last = end < 0;
        if (last) end = text.size();
        // For "abc\r\n" the line feed is at 4, so 3 characters are taken. A closing "abc" with no
        // line end becomes "ab".
        lines.push_back({text.mid(position, end - position - 1), top});
        if (last) break;
        top += lineHeight;
        position = end + 1;
    }
    return lines;
}

CTextPopup::CTextPopup(QWidget* owner, TextPopupVariant variant)
    : QWidget(owner), variant_(variant), lifetime_(new QTimer(this))
{
    // It takes the focus when it opens, so a listener hears its text then.
    SetAccessibleRole(this, QAccessible::Notification);
    lifetime_->setObjectName(QStringLiteral("lifetime"));
    lifetime_->setSingleShot(true);
    connect(lifetime_, &QTimer::timeout, this, &CTextPopup::Close);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void CTextPopup::Show(QWidget* frame, const QString& text, int lifetimeMs, Focus focus)
{
    // This comes before the focus is recorded: an open popup first hands the focus back, so it
    // does not remember itself as the widget to return to.
    Close();
    text_ = variant_.maxCharacters >= 0 ? text.left(variant_.maxCharacters) : text;
    SetAccessibleTexts(this, QString(text_).remove(u'\r').trimmed(), QString());
    resize(variant_.size);
    PlaceOver(frame);
    focusBefore_ = window()->focusWidget();
    open_ = true;
    show();
    raise();
    if (focus == Focus::Take) setFocus(Qt::OtherFocusReason);
    lifetime_->start(lifetimeMs);
}

void CTextPopup::Reposition(QWidget* frame)
{
    if (!open_) return;
    PlaceOver(frame);
    show();
    raise();
}

void CTextPopup::PlaceOver(QWidget* frame)
{
    if (!frame || !parentWidget()) return;
    const QPoint corner = parentWidget()->mapFromGlobal(frame->mapToGlobal(QPoint(0, 0)));
    move(corner + QPoint(variant_.offset, variant_.offset));
}

void CTextPopup::Close()
{
    lifetime_->stop();
    if (!open_) return;
    open_ = false;
    // Read before hide(), because hiding a widget takes the focus away from it.
    const bool hadFocus = window()->focusWidget() == this;
    hide();
    if (hadFocus && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
}

void CTextPopup::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    Close();
}

void CTextPopup::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Close();
}

void CTextPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    for (int x = 0; x < w; ++x) {
        // One column at a time, from (110, 156, 218) at the left towards (72, 94, 136) at the
        // right.
        painter.fillRect(x, 0, 1, h,
                         QColor(110 - MulDiv(x, 38, w), 156 - MulDiv(x, 62, w),
                                218 - MulDiv(x, 82, w)));
    }
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    // The text rectangle is twice the popup's width, so a line too long for it is cut equally at
    // both sides.
    for (const TextPopupLine& line : LayoutTextPopupLines(text_, h, lineHeight)) {
        // Centred on x = w / 2 exactly, as the lines were placed with centred alignment.
        painter.drawText(QRect(w / 2 - w, line.top, 2 * w, lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line.text);
    }
}
