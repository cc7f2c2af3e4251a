#pragma once

// Captions painted for push buttons that have no text of their own, in the window's background
// picture or as a picture beside the button. A caption reads as part of its button, so a click
// on it presses the button, as a label on the button would: the button shows pressed while the
// mouse is held down on the caption, and is clicked when it is let go there. A caption only
// repeats its button's name: assistive tools and the Tab key leave it out.

#include <QAbstractButton>

class QRect;

// The caption picture `caption` presses `button`.
void PressButtonFromCaption(QAbstractButton* caption, QAbstractButton* button);

// An area of the window over a caption that its background picture carries; it draws nothing.
class CPaintedCaption : public QAbstractButton {
    Q_OBJECT

public:
    // Placed at `area` of the button's parent, pressing `button`.
    CPaintedCaption(QAbstractButton* button, const QRect& area);

    QAbstractButton* Button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* button_;
};
