#pragma once

// A push button without a face of its own: only a sunken edge over the window's background
// picture, which carries the button's label.

#include <QAbstractButton>

class CEdgeButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CEdgeButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
