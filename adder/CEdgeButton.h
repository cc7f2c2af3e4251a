#pragma once

// A push button without a caption: a plain face in a sunken edge. The window's background
// picture carries its label beside it.

#include <QAbstractButton>

class CEdgeButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CEdgeButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
