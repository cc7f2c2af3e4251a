/*
 * Keeps two vectors owned elsewhere in step as one list sorted by key, with a pair sharing one
 * index. Insertion and the search for an equal key are binary searches, so they are right only
 * while the keys are in order under the same comparison. BringIntoOrder establishes that order for
 * lists filled elsewhere, and must run before them; Insert then preserves it.
 */
#include "calendar/core/entries/EntryPairs.h"

#include <algorithm>
#include <numeric>
#include <utility>

// Only references are kept: both vectors must outlive this object.
EntryPairs::EntryPairs(std::vector<std::string>& keys, std::vector<std::string>& values,
                       Comparison compare)
    : keys_(keys), values_(values), compare_(std::move(compare))
{
}

bool EntryPairs::BringIntoOrder()
{
    const bool evenedUp = keys_.size() != values_.size();
    values_.resize(keys_.size());
    const auto ordered = [this](const std::string& a, const std::string& b) { return Before(a, b); };
    // Keys already in order skip the sort, so the result then tells only whether the lengths
    // differed.
    if (std::is_sorted(keys_.begin(), keys_.end(), ordered)) return evenedUp;

    // Sorting positions instead of strings lets one permutation serve both lists: keys c, a, b
    // give 1, 2, 0, and the values are taken in that same sequence.
    std::vector<std::size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Before(keys_[a], keys_[b]);
    });
    std::vector<std::string> keys, values;
    keys.reserve(order.size());
    values.reserve(order.size());
    for (const std::size_t from : order) {
        keys.push_back(std::move(keys_[from]));
        values.push_back(std::move(values_[from]));
    }
    keys_ = std::move(keys);
    values_ = std::move(values);
    return true;
}

std::size_t EntryPairs::InsertionIndex(std::string_view key) const
{
    const auto place = std::upper_bound(keys_.begin(), keys_.end(), key,
                                        [this](std::string_view a, const std::string& b) {
                                            return Before(a, b);
                                        });
    return static_cast<std::size_t>(place - keys_.begin());
}

std::size_t EntryPairs::Insert(std::string key, std::string value)
{
    // Found before the key is moved from. Among keys a, b, b, c a new b gets index 3, behind its
    // equals.
    const std::size_t index = InsertionIndex(key);
    const auto offset = static_cast<std::ptrdiff_t>(index);
    keys_.insert(keys_.begin() + offset, std::move(key));
    values_.insert(values_.begin() + offset, std::move(value));
    return index;
}

// The index is not checked and must be below Size().
void EntryPairs::Remove(std::size_t index)
{
    const auto offset = static_cast<std::ptrdiff_t>(index);
    keys_.erase(keys_.begin() + offset);
    values_.erase(values_.begin() + offset);
}

void EntryPairs::SetValue(std::size_t index, std::string value)
{
    values_[index] = std::move(value);
}

std::optional<std::size_t> EntryPairs::FindEqual(std::string_view key) const
{
    const auto first = std::lower_bound(keys_.begin(), keys_.end(), key,
                                        [this](const std::string& a, std::string_view b) {
                                            return Before(a, b);
                                        });
    // The search stops at the first key not ordered before the wanted one, which may be a later
    // key: looking for b in a, c stops at c.
    if (first == keys_.end() || compare_(*first, key) != 0) return std::nullopt;
    return static_cast<std::size_t>(first - keys_.begin());
}

std::optional<std::size_t> EntryPairs::FindFirst(
    const std::function<bool(std::string_view key)>& test) const
{
    const auto found = std::find_if(keys_.begin(), keys_.end(),
                                    [&](const std::string& key) { return test(key); });
    if (found == keys_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - keys_.begin());
}
