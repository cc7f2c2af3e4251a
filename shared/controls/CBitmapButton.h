#pragma once

// A button drawn entirely from up to four pictures: normal, pressed, focused and disabled. A
// missing picture falls back to the normal one. The button takes the size of its normal picture.
// Pictures of the artwork are drawn from the set for the screen's device pixel ratio.

#include <QAbstractButton>
#include <QPixmap>

#include "resources/ArtworkBitmap.h"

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
    // The normal picture from the artwork's bitmap `id`, at the screen's device pixel ratio.
    bool SetBitmap(int id, ResourceSet set = ResourceSet::Calendar);
    void SizeToContent();

    // The picture the button shows in its present state, for its present device pixel ratio.
    const QPixmap& CurrentPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool SetFaces(const ArtworkBitmap& normal, const ArtworkBitmap& pressed,
                  const ArtworkBitmap& focused, const ArtworkBitmap& disabled);
    const ArtworkBitmap& CurrentFace() const;

    ArtworkBitmap normal_;
    ArtworkBitmap pressed_;
    ArtworkBitmap focused_;
    ArtworkBitmap disabled_;
};
