#pragma once

// Shows one JPEG picture inside a picture frame of a window. Not a widget: its owner loads a
// picture when it changes and draws it from its own paint handling.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <set>
#include <string>

class QPainter;

class CPicturePanel {
public:
    // The frame's client size (and the screen's device pixel ratio) that later loads decode
    // for. Until it is set, pictures are decoded at full size.
    void SetTargetSize(const QSize& frameClientSize, double devicePixelRatio = 1.0);

    // False, with the current picture kept and nothing shown, when the file cannot be opened or
    // is no regular file (a folder, a FIFO: the open never waits). True otherwise,
    // also when decoding failed: the panel is then empty, and the user has been told why once
    // the decoder was done with the file.
    bool Load(const QString& path);
    // The same for a path given as the bytes the file system holds: still names need not be
    // UTF-8, and such a name would not survive a trip through QString.
    bool Load(const std::string& pathBytes);

    // From now on a file that gives no picture is told to the user only the first time it is
    // loaded into this panel, not at every load (the calendar's random picture may land on the
    // same broken file again and again).
    void TellEachBrokenFileOnce() { tellEachBrokenFileOnce_ = true; }

    // Draws the picture into the frame whose client area is frameRect; nothing when empty.
    // The decoded image is drawn as it is held, without a copy.
    void Draw(QPainter& painter, const QRect& frameRect) const;

    // The picture's own size, whatever size it was decoded at; 0 when empty.
    int Width() const { return static_cast<int>(width_); }
    int Height() const { return static_cast<int>(height_); }
    bool IsEmpty() const { return image_.isNull(); }

    // The size the picture was decoded at.
    QSize DecodedSize() const { return image_.size(); }
    // The decoded picture, top row first, in the screen's 32-bit format.
    const QImage& Image() const { return image_; }

private:
    void Clear();

    QImage image_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    QSize targetSize_;
    double devicePixelRatio_ = 1.0;
    bool tellEachBrokenFileOnce_ = false;
    std::set<std::string> toldBrokenFiles_;
};
