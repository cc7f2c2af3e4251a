#pragma once

// The Options window's picture box. Browsing it closed (the arrow keys, a typed letter, the wheel)
// only shows another title; the user takes a picture with Enter, or with a click or Enter in its
// open list, and only that is reported, since taking one may change a saved allocation.

#include <QComboBox>

class CPictureBox : public QComboBox {
    Q_OBJECT

public:
    explicit CPictureBox(QWidget* parent = nullptr);

signals:
    void pictureTaken(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void AnnounceTitle(const QString& title);

    bool browsing_ = false;
    QString announcedTitle_;  // the closed box is handling a key or the wheel
};
