#pragma once

// The thumbnails of the Options window's day cells: made on a pool of worker threads, kept in
// memory for the life of the window object and found again by the file's path, size and
// modification time, so a repaint, a month changed back and forth or a second opening decodes
// nothing again, while a changed or replaced file is decoded afresh.

#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "calendar/ui/options/ThumbnailDecoder.h"

// Makes the thumbnail of one file for cells of a size. It runs on the worker threads, several
// at a time.
using ThumbnailDecodeFunction = std::function<std::optional<Thumbnail>(
    const std::string& pathBytes, const QSize& cellSize, double devicePixelRatio)>;

class ThumbnailLoader : public QObject {
    Q_OBJECT

public:
    // Thumbnails kept; the oldest go first. A month shows at most 35 pictures.
    static constexpr std::size_t kCapacity = 1024;

    // Empty decode: DecodeThumbnail, with the EXIF thumbnails the files carry.
    explicit ThumbnailLoader(ThumbnailDecodeFunction decode = {}, QObject* parent = nullptr);
    // Waits for the decodes under way; their results are dropped.
    ~ThumbnailLoader() override;

    // The thumbnail of the file for cells of this size, when it is ready. Otherwise nullptr,
    // and the file is decoded in the background (once): thumbnailReady() follows. A file that
    // is missing or cannot be decoded has no thumbnail (nullptr, nothing pending).
    const Thumbnail* Find(const std::string& pathBytes, const QSize& cellSize,
                          double devicePixelRatio);
    bool IsPending(const std::string& pathBytes, const QSize& cellSize,
                   double devicePixelRatio) const;
    // Whether Find would answer at once: the current version of the file was decoded already
    // (or the file is gone).
    bool IsSettled(const std::string& pathBytes, const QSize& cellSize,
                   double devicePixelRatio) const;

signals:
    void thumbnailReady();

private:
    struct Key {
        std::string path;
        std::int64_t fileSize = 0;
        std::int64_t modifiedNs = 0;
        int width = 0, height = 0;  // device pixels of the cell
        auto operator<=>(const Key&) const = default;
    };
    std::optional<Key> KeyFor(const std::string& pathBytes, const QSize& cellSize,
                              double devicePixelRatio) const;
    void Start(const Key& key, const QSize& cellSize, double devicePixelRatio);
    void Take(const Key& key, std::optional<Thumbnail> thumbnail);

    std::map<Key, std::optional<Thumbnail>> cache_;  // nullopt: the file gives none
    std::deque<Key> order_;                          // oldest first
    std::set<Key> pending_;
    ThumbnailDecodeFunction decode_;
    QThreadPool pool_;
};
