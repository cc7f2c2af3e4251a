/*
 * Serves an icon from several square files, reading each when it is first needed. A request goes
 * to BestFile, which picks a size, then to Read, which keeps a QIcon for that size, and that QIcon
 * makes the final pixmap with its mode and state. paint joins the same path through the base
 * class's scaledPixmap, which calls pixmap.
 */
#include "resources/ArtworkIconEngine.h"

#include <QPainter>
#include <QPixmap>

ArtworkIconEngine::ArtworkIconEngine(std::vector<SizedFile> files) : files_(std::move(files)) {}

// Needs at least one file, which the callers check first. Areas are compared, in 64 bits so that
// large sizes do not overflow. With files of 16, 32 and 48, a request for 20 x 20 (400) passes
// over 16 (256) and takes 32 (1024); 64 x 64 takes 48, the last.
const ArtworkIconEngine::SizedFile& ArtworkIconEngine::BestFile(const QSize& wanted) const
{
    const qint64 wantedArea = qint64(wanted.width()) * wanted.height();
    for (const SizedFile& file : files_) {
        if (QSize(file.size, file.size) == wanted || qint64(file.size) * file.size >= wantedArea) {
            return file;
        }
    }
    return files_.back();
}

const QIcon& ArtworkIconEngine::Read(const SizedFile& file)
{
    // The entry is filled just when it is new. References into a std::map stay valid as others are
    // added, so the returned icon may be held across reads.
    auto [it, added] = read_.try_emplace(file.size);
    if (added) it->second.addFile(file.path, QSize(file.size, file.size));
    return it->second;
}

void ArtworkIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state)
{
    // The rectangle is in logical pixels and the files in device pixels: 16 x 16 at ratio 2 asks
    // for a 32 x 32 picture.
    const qreal ratio = painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
}

QSize ArtworkIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    if (files_.empty()) return {};
    QSize actual(BestFile(size).size, BestFile(size).size);
    // Shrinks but does not enlarge: a 32-pixel file asked for at 20 gives 20 x 20, while a largest
    // file of 48 asked for at 64 stays 48 x 48.
    if (actual.width() > size.width() || actual.height() > size.height()) {
        actual.scale(size, Qt::KeepAspectRatio);
    }
    return actual;
}

QPixmap ArtworkIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    if (files_.empty()) return {};
    // The size is in device pixels already, so the ratio is fixed at 1.0 to keep QIcon from
    // scaling it again.
    return Read(BestFile(size)).pixmap(size, 1.0, mode, state);
}

QList<QSize> ArtworkIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    // The files are the normal form; the others are made from it.
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    for (const SizedFile& file : files_) sizes.append(QSize(file.size, file.size));
    return sizes;
}

QString ArtworkIconEngine::key() const { return QStringLiteral("ArtworkIconEngine"); }

QIconEngine* ArtworkIconEngine::clone() const { return new ArtworkIconEngine(*this); }

bool ArtworkIconEngine::isNull() { return files_.empty(); }
