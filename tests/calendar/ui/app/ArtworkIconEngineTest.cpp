// An icon whose sizes are files of their own, read when first drawn: it draws what a QIcon made
// from all the files at once draws, and a size is not read before it is drawn.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

#include "resources/ArtworkIconEngine.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/ui/ImageCompare.h"

namespace {

const ::testing::Environment* const kApplication = RegisterTestApplication<QGuiApplication>();

constexpr int kSizes[] = {16, 22, 32, 48, 256};

// One file per size, each of its own colour with a mark in a corner, so that a picture shows
// which file it came from and how it was scaled.
class IconFiles {
public:
    IconFiles()
    {
        for (int size : kSizes) {
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(QColor(size, 255 - size, 90, 200));
            QPainter(&image).fillRect(0, 0, size / 4, size / 4, Qt::black);
            const QString path = folder_.filePath(QStringLiteral("%1.png").arg(size));
            image.save(path);
            files_.push_back({size, path});
        }
    }
    QIcon Lazy() const { return QIcon(new ArtworkIconEngine(files_)); }
    QIcon AllAtOnce() const
    {
        QIcon icon;
        for (const ArtworkIconEngine::SizedFile& file : files_) {
            icon.addFile(file.path, QSize(file.size, file.size));
        }
        return icon;
    }
    bool Remove(int size) const
    {
        return QFile::remove(folder_.filePath(QStringLiteral("%1.png").arg(size)));
    }

private:
    QTemporaryDir folder_;
    std::vector<ArtworkIconEngine::SizedFile> files_;
};

TEST(ArtworkIconEngine, DrawsWhatAnIconOfAllItsFilesDraws)
{
    const IconFiles files;
    const QIcon lazy = files.Lazy(), eager = files.AllAtOnce();
    struct Case {
        int size;
        qreal ratio;
        QIcon::Mode mode;
    };
    // Exact sizes, sizes between files (the next larger is scaled down), beyond the largest,
    // 2x screens, and the forms made from the normal one.
    const Case cases[] = {
        {16, 1.0, QIcon::Normal},   {22, 1.0, QIcon::Normal},  {20, 1.0, QIcon::Normal},
        {40, 1.0, QIcon::Normal},   {300, 1.0, QIcon::Normal}, {8, 1.0, QIcon::Normal},
        {16, 2.0, QIcon::Normal},   {22, 2.0, QIcon::Normal},  {24, 1.5, QIcon::Normal},
        {22, 1.0, QIcon::Disabled}, {48, 1.0, QIcon::Selected}, {16, 2.0, QIcon::Active},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x" << c.ratio << " mode " << c.mode);
        const QSize size(c.size, c.size);
        const QPixmap mine = lazy.pixmap(size, c.ratio, c.mode);
        const QPixmap theirs = eager.pixmap(size, c.ratio, c.mode);
        EXPECT_EQ(mine.devicePixelRatio(), theirs.devicePixelRatio());
        EXPECT_TRUE(ImagesMatch(mine.toImage(), theirs.toImage()));
        EXPECT_EQ(lazy.actualSize(size, c.mode), eager.actualSize(size, c.mode));
    }
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    EXPECT_EQ(lazy.availableSizes(QIcon::Disabled), eager.availableSizes(QIcon::Disabled));
    EXPECT_FALSE(lazy.isNull());
    EXPECT_TRUE(QIcon(new ArtworkIconEngine({})).isNull());

    // Painted into a rectangle, as a menu or a button paints it.
    QImage paintedLazy(40, 40, QImage::Format_ARGB32_Premultiplied);
    QImage paintedEager = paintedLazy;
    paintedLazy.fill(Qt::transparent);
    paintedEager.fill(Qt::transparent);
    {
        QPainter painter(&paintedLazy);
        lazy.paint(&painter, QRect(4, 4, 32, 32));
    }
    {
        QPainter painter(&paintedEager);
        eager.paint(&painter, QRect(4, 4, 32, 32));
    }
    EXPECT_TRUE(ImagesMatch(paintedLazy, paintedEager));
}

TEST(ArtworkIconEngine, ReadsASizeOnlyWhenItIsFirstDrawn)
{
    const IconFiles files;
    const QIcon icon = files.Lazy();
    const QImage small = icon.pixmap(16).toImage();
    ASSERT_FALSE(small.isNull());
    // Gone before it was ever drawn: a size read at the start would still be held.
    ASSERT_TRUE(files.Remove(256));
    EXPECT_TRUE(icon.pixmap(256).isNull());
    // A size once read stays with the icon.
    ASSERT_TRUE(files.Remove(16));
    EXPECT_TRUE(ImagesMatch(icon.pixmap(16).toImage(), small));
}

}  // namespace
