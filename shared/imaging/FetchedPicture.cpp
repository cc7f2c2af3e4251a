/*
 * Decides from the leading bytes whether downloaded data is a JPEG or a PNG, decodes it to prove
 * it readable, and returns JPEG bytes with their size or a reason for refusal. Check picks the
 * path; CheckJpeg passes the original bytes on, while CheckPng re-encodes the picture after
 * flattening it on white. Every failure goes through Refused, which leaves the bytes empty and the
 * size 0.
 */
#include "shared/imaging/FetchedPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "shared/imaging/JpegDecoder.h"

namespace FetchedPicture {
namespace {

constexpr char kJpegStart[] = "\xFF\xD8\xFF";
constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";

Checked Refused(QString reason)
{
    Checked checked;
    checked.refusal = std::move(reason);
    return checked;
}

// Only chooses the wording of a refusal. The contains tests catch pages where something other than
// white space, such as a byte order mark, precedes the first tag.
bool LooksLikeMarkup(const QByteArray& bytes)
{
    const QByteArray start = bytes.left(512).trimmed().toLower();
    return start.startsWith('<') || start.contains("<html") || start.contains("<!doctype");
}

Checked CheckJpeg(const QByteArray& bytes)
{
    auto decoder =
        JpegFile::Decoder::ForMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<std::size_t>(bytes.size()));
    JpegFile::ReadError error;
    if (!decoder.ReadHeader(error)) {
        return Refused(QStringLiteral("the JPEG picture cannot be read: %1")
                           .arg(QString::fromStdString(error.text)));
    }
    // An eighth of the size is enough to read every byte of the data.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The returned pixels are dropped at once; the read is made for its errors and for
    // DataEndedEarly, which can only tell about the whole picture after it.
    if (!decoder.ReadRgb(8, width, height, error)) {
        return Refused(QStringLiteral("the JPEG picture cannot be read: %1")
                           .arg(QString::fromStdString(error.text)));
    }
    if (decoder.DataEndedEarly()) return Refused(QStringLiteral("the JPEG picture is cut off"));
    Checked checked;
    checked.jpeg = bytes;
    // The picture's own size, not the reduced one: a 1600 x 1200 JPEG was read as 200 x 150 but is
    // reported as 1600 x 1200.
    checked.width = static_cast<int>(decoder.ImageWidth());
    checked.height = static_cast<int>(decoder.ImageHeight());
    return checked;
}

// Transparent parts of a PNG become white, as on the page it was made for.
QImage OnWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

Checked CheckPng(const QByteArray& bytes)
{
    QBuffer input;
    input.setData(bytes);
    QImageReader reader(&input, "png");
    // The size comes from the header, so the pixel limit applies before memory is taken for the
    // picture.
    const QSize size = reader.size();
    if (!size.isValid()) return Refused(QStringLiteral("the PNG picture cannot be read"));
    const std::uint64_t pixels = std::uint64_t(size.width()) * std::uint64_t(size.height());
    if (pixels > kMaxPngPixels) {
        return Refused(QStringLiteral("the PNG picture is too large (%1 x %2 pixels)")
                           .arg(size.width())
                           .arg(size.height()));
    }
    // Room for the decoded pixels at 8 bytes each (16-bit PNGs), in MiB.
    reader.setAllocationLimit(static_cast<int>(pixels * 8 / (1024 * 1024) + 1));
    const QImage image = reader.read();
    if (image.isNull()) {
        return Refused(
            QStringLiteral("the PNG picture cannot be read: %1").arg(reader.errorString()));
    }
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(kPngAsJpegQuality);
    // JPEG has no alpha channel, so transparency has to be resolved before writing.
    if (!writer.write(OnWhite(image))) {
        return Refused(
            QStringLiteral("the PNG picture cannot be stored: %1").arg(writer.errorString()));
    }
    Checked checked;
    checked.jpeg = output.data();
    checked.width = image.width();
    checked.height = image.height();
    return checked;
}

}  // namespace

// The signatures are tested first, so the later tests only sort out which refusal to give.
Checked Check(const QByteArray& bytes)
{
    if (bytes.startsWith(kJpegStart)) return CheckJpeg(bytes);
    if (bytes.startsWith(kPngSignature)) return CheckPng(bytes);
    if (bytes.isEmpty()) return Refused(QStringLiteral("the picture is empty"));
    if (LooksLikeMarkup(bytes)) {
        return Refused(QStringLiteral("a web page came where a picture should be"));
    }
    return Refused(QStringLiteral("the data is no JPEG or PNG picture"));
}

}  // namespace FetchedPicture
