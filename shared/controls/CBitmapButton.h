#pragma once

// A button drawn entirely from up to four pictures: normal, pressed, focused and disabled. A
// missing picture falls back to the normal one. The button takes the size of its normal picture.

#include <QAbstractButton>
#include <QPixmap>

class CBitmapButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CBitmapButton(QWidget* parent = nullptr);

    // Returns false when the normal picture is null (the button then draws nothing).
    bool SetPictures(const QPixmap& normal, const QPixmap& pressed = {},
                     const QPixmap& focused = {}, const QPixmap& disabled = {});
    // Pictures from whole .bmp files (as the resources hold them); empty bytes mean none.
    bool SetBitmapFiles(const QByteArray& normal, const QByteArray& pressed = {},
                        const QByteArray& focused = {}, const QByteArray& disabled = {});
    void SizeToContent();

    // The picture the button shows in its present state.
    const QPixmap& CurrentPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_;
    QPixmap pressed_;
    QPixmap focused_;
    QPixmap disabled_;
};
