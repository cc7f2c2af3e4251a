/*
 * Answers from a cache and decodes on worker threads what is not there yet. Find builds a key from
 * the file's present state and calls Start for a key neither cached nor pending; the job's result
 * comes back as a queued call to Take on the loader's own thread. The workers touch neither the
 * cache nor the pending set, which have no lock, so Find must be called on that thread too.
 */
#include "calendar/ui/options/ThumbnailLoader.h"

#include <cmath>
#include <sys/stat.h>

ThumbnailLoader::ThumbnailLoader(ThumbnailDecodeFunction decode, QObject* parent)
    : QObject(parent), decode_(std::move(decode))
{
    if (!decode_) {
        decode_ = [](const std::string& pathBytes, const QSize& cellSize, double devicePixelRatio) {
            return DecodeThumbnail(pathBytes, cellSize, devicePixelRatio);
        };
    }
}

ThumbnailLoader::~ThumbnailLoader() { pool_.waitForDone(); }

std::optional<ThumbnailLoader::Key> ThumbnailLoader::KeyFor(const std::string& pathBytes,
                                                            const QSize& cellSize,
                                                            double devicePixelRatio) const
{
    struct stat status {};
    if (::stat(pathBytes.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // A changed size or time gives a new key, so the old entry is no longer found and stays until
    // it is pushed out. Cell sizes round up: 45 at a ratio of 1.5 is 67.5, kept as 68.
    return Key{pathBytes,
               static_cast<std::int64_t>(status.st_size),
               static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                   status.st_mtim.tv_nsec,
               static_cast<int>(std::ceil(cellSize.width() * devicePixelRatio)),
               static_cast<int>(std::ceil(cellSize.height() * devicePixelRatio))};
}

const Thumbnail* ThumbnailLoader::Find(const std::string& pathBytes, const QSize& cellSize,
                                       double devicePixelRatio)
{
    const std::optional<Key> key = KeyFor(pathBytes, cellSize, devicePixelRatio);
    if (!key) return nullptr;
    if (const auto found = cache_.find(*key); found != cache_.end()) {
        // A cached failure also ends here, so a broken file is not decoded at each repaint. The
        // pointer leads into the map and holds until Take removes that entry, so callers should
        // not keep it.
        return found->second ? &*found->second : nullptr;
    }
    if (!pending_.contains(*key)) Start(*key, cellSize, devicePixelRatio);
    return nullptr;
}

bool ThumbnailLoader::IsPending(const std::string& pathBytes, const QSize& cellSize,
                                double devicePixelRatio) const
{
    const std::optional<Key> key = KeyFor(pathBytes, cellSize, devicePixelRatio);
    return key && pending_.contains(*key);
}

bool ThumbnailLoader::IsSettled(const std::string& pathBytes, const QSize& cellSize,
                                double devicePixelRatio) const
{
    const std::optional<Key> key = KeyFor(pathBytes, cellSize, devicePixelRatio);
    return !key || cache_.contains(*key);
}

void ThumbnailLoader::Start(const Key& key, const QSize& cellSize, double devicePixelRatio)
{
    // Marked before the job starts, so that further calls of Find for the same key do not start
    // another.
    pending_.insert(key);
    // The destructor waits for the pool, so the loader and its decode function outlive every
    // job; a result still queued when the loader goes is dropped with its event.
    pool_.start([this, key, cellSize, devicePixelRatio] {
        std::optional<Thumbnail> thumbnail = decode_(key.path, cellSize, devicePixelRatio);
        QMetaObject::invokeMethod(
            this, [this, key, result = std::move(thumbnail)] { Take(key, result); },
            Qt::QueuedConnection);
    });
}

void ThumbnailLoader::Take(const Key& key, std::optional<Thumbnail> thumbnail)
{
    if (pending_.erase(key) == 0) return;
    // Makes room before inserting, so the cache never exceeds kCapacity: at 1024 entries one
    // leaves and one comes. Age counts from the result's arrival; Find does not renew it.
    if (cache_.size() >= kCapacity && !order_.empty()) {
        cache_.erase(order_.front());
        order_.pop_front();
    }
    cache_.insert_or_assign(key, std::move(thumbnail));
    order_.push_back(key);
    // Sent for failures too, and without naming the file; a receiver has to ask Find again.
    emit thumbnailReady();
}
