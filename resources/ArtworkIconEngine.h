#pragma once

// An icon of the artwork, drawn at each of its sizes into a file of its own. A size is read when
// a picture of it is first asked for, so an icon that is never drawn (a window icon that the
// platform ignores, the day icon kept for the next day) costs no decoding, and one that is drawn
// small never holds its 256-pixel picture. What a size gives (the choice of the file, the
// disabled and selected forms, the scaling down) is what a QIcon made from all the files gives:
// each file is a QIcon of its own once read.

#include <QIcon>
#include <QIconEngine>
#include <QString>
#include <map>
#include <vector>

class ArtworkIconEngine final : public QIconEngine {
public:
    struct SizedFile {
        int size = 0;  // square, in pixels
        QString path;
    };
    // `files` in ascending order of size.
    explicit ArtworkIconEngine(std::vector<SizedFile> files);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;

private:
    // The file for a picture of `wanted`: the one of exactly that size, else the smallest that
    // covers it, else the largest.
    const SizedFile& BestFile(const QSize& wanted) const;
    const QIcon& Read(const SizedFile& file);

    std::vector<SizedFile> files_;
    std::map<int, QIcon> read_;  // by size
};
