/*
 * Alternates each timed picture between waiting and showing, with one repeating host timer per
 * entry that is restarted with the other interval when showing begins. Timer id n belongs to
 * table_[n - 1], so the table's order fixes the ids. An entry that has finished stays idle until
 * the last one finishes and restarts them all.
 */
#include "calendar/core/pictureofday/TimedPictures.h"

#include <algorithm>

#include "calendar/core/media/StillCollection.h"

void TimedPictures::Restart(const StillCollection& stills)
{
    // Must run before the table is cleared, since Count() comes from the old table and tells which
    // ids to stop.
    for (int id = 1; id <= Count(); ++id) host_.StopTimer(id);
    table_.clear();
    for (const StillRecord& record : stills) {
        if (record.timer) {
            table_.push_back({record.timer->firstDelayMs, record.timer->displayTimeMs,
                              record.fileName, false});
        }
    }
    std::stable_sort(table_.begin(), table_.end(),
                     [](const TimedPicture& a, const TimedPicture& b) {
                         return a.firstDelayMs < b.firstDelayMs;
                     });
    for (int id = 1; id <= Count(); ++id) host_.StartTimer(id, Entry(id)->firstDelayMs);
}

const TimedPicture* TimedPictures::Entry(int id) const
{
    if (id < 1 || id > Count()) return nullptr;
    return &table_[static_cast<std::size_t>(id - 1)];
}

TimedPictures::Step TimedPictures::OnTimer(int id)
{
    if (id < 1 || id > Count()) return {};
    TimedPicture& entry = table_[static_cast<std::size_t>(id - 1)];
    if (!entry.showing) {
        entry.showing = true;
        host_.StartTimer(id, entry.displayTimeMs);
        return {Step::Kind::ShowTimed, entry.fileName};
    }
    entry.showing = false;
    host_.StopTimer(id);
    // The entry with the longest first delay has finished: the whole cycle starts again.
    if (id == Count()) {
        for (int k = 1; k <= Count(); ++k) host_.StartTimer(k, Entry(k)->firstDelayMs);
    }
    return {Step::Kind::TimedEnded, {}};
}
