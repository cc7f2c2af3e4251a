#pragma once

// A text label with its own font and colours: window-text colour on a button-face background, in
// the desktop's general font, which the owner may enlarge or make bold. When the owner lets it
// take clicks, a click hands its text to the desktop to open.

#include <QLabel>

class CLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit CLinkLabel(QWidget* parent = nullptr);

    void SetBold(bool bold);
    void SetFontSize(int pixels);
    // Off by default, as labels of the About boxes never take clicks.
    void SetOpensOnClick(bool opens) { opensOnClick_ = opens; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void RemakeFont();

    QFont description_;
    bool opensOnClick_ = false;
};
