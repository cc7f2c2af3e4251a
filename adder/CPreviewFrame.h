#pragma once

// The sunken frame that the adder's preview is drawn into. Its client area, inside a three-pixel
// edge, is the picture panel's frame.

#include <QFrame>

class CPicturePanel;

class CPreviewFrame : public QFrame {
    Q_OBJECT

public:
    CPreviewFrame(const CPicturePanel& panel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CPicturePanel& panel_;
};
