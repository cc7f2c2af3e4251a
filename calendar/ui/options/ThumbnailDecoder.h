#pragma once

// Small pictures of stills for the Options window's day cells, made off the user-interface
// thread. A JPEG that carries an EXIF thumbnail large enough for the cell and of the picture's
// own proportions is drawn from that thumbnail without decoding the picture; any other is
// decoded at the smallest DCT scale that still covers the cell. Files are hostile input: both are
// read by the picture panel's decoder, with its limits, and a failure gives no thumbnail and
// shows nothing to the user (the preview reports broken files).

#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

class QPainter;

struct Thumbnail {
    QImage image;       // at most the device pixels the cell needs
    QSize pictureSize;  // the picture's own size, which decides its place in the cell
    bool fromExif = false;
};

enum class ExifThumbnails { Use, Ignore };

// The thumbnail of the JPEG file at pathBytes for a cell whose client area is cellSize
// (logical pixels) on a screen of the given device pixel ratio.
std::optional<Thumbnail> DecodeThumbnail(const std::string& pathBytes, const QSize& cellSize,
                                         double devicePixelRatio,
                                         ExifThumbnails exif = ExifThumbnails::Use);

// Draws the thumbnail into a cell as the picture panel draws the picture into a frame: the
// cell's client area less 2 pixels, a picture smaller than the nominal frame centred on black.
void DrawThumbnail(QPainter& painter, const Thumbnail& thumbnail, const QRect& cellRect);
