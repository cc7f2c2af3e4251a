#pragma once

// Shows one JPEG picture inside a picture frame of a window. Not a widget: its owner loads a
// picture when it changes and draws it from its own paint handling.

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>

#include "shared/imaging/JpegFile.h"

class QPainter;

class CPicturePanel {
public:
    // The frame's client size (and the screen's device pixel ratio) that later loads decode
    // for. Until it is set, pictures are decoded at full size.
    void SetTargetSize(const QSize& frameClientSize, double devicePixelRatio = 1.0);

    // False, with the current picture kept, when the file cannot be opened. True otherwise,
    // also when decoding failed: the JPEG reader has said why and the panel is then empty.
    bool Load(const QString& path);
    // The same for a path given as the bytes the file system holds: still names need not be
    // UTF-8, and such a name would not survive a trip through QString.
    bool Load(const std::string& pathBytes);

    // Draws the picture into the frame whose client area is frameRect; nothing when empty.
    void Draw(QPainter& painter, const QRect& frameRect) const;

    // The picture's own size, whatever size it was decoded at; 0 when empty.
    int Width() const { return static_cast<int>(width_); }
    int Height() const { return static_cast<int>(height_); }
    bool IsEmpty() const { return !pixels_; }

    // The size the picture was decoded at.
    QSize DecodedSize() const;

private:
    void Clear();

    // Bottom-up rows of decodedWidth_ x 3 bytes, blue-green-red: a bottom-up 24-bit bitmap.
    JpegFile::Buffer pixels_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t decodedWidth_ = 0;
    std::uint32_t decodedHeight_ = 0;
    QSize targetSize_;
    double devicePixelRatio_ = 1.0;
};
