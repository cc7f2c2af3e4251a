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
    // Off by default, as labels of the About boxes never take clicks. A label that opens its text
    // is a link for a listener; Tab reaches it, and Enter or Space open it as a click does.
    void SetOpensOnClick(bool opens);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RemakeFont();
    void Open();

    QFont description_;
    bool opensOnClick_ = false;
};
