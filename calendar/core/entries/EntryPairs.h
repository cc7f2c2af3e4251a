#pragma once

// Two parallel lists kept as pairs in the order of their keys: the telephone book (names and
// numbers) and the notes (headers and messages). The lists are the data file's own vectors, so
// what is shown, edited and saved is always the same sequence. The order comes from one
// comparison given at construction; keys that compare equal keep the order in which they came.
// No Qt here: the window supplies its case-insensitive rule (CaseInsensitive.h).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EntryPairs {
public:
    // Below, at or above zero as a is ordered before, together with or after b.
    using Comparison = std::function<int(std::string_view a, std::string_view b)>;

    EntryPairs(std::vector<std::string>& keys, std::vector<std::string>& values,
               Comparison compare);

    std::size_t Size() const { return keys_.size(); }
    const std::string& Key(std::size_t index) const { return keys_[index]; }
    const std::string& Value(std::size_t index) const { return values_[index]; }

    // Lists read from elsewhere (another program, a hand-written file) may be out of order or of
    // unequal lengths: a missing value becomes empty, a value without a key is dropped, and the
    // pairs are put into order together. True when anything changed.
    bool BringIntoOrder();

    // Where a new key goes: after every key that is ordered before it or equal to it.
    std::size_t InsertionIndex(std::string_view key) const;
    std::size_t Insert(std::string key, std::string value);
    void Remove(std::size_t index);
    void SetValue(std::size_t index, std::string value);

    // The first key equal to this one under the comparison.
    std::optional<std::size_t> FindEqual(std::string_view key) const;
    // The first pair, in order, whose key satisfies the test.
    std::optional<std::size_t> FindFirst(const std::function<bool(std::string_view key)>& test) const;

private:
    bool Before(std::string_view a, std::string_view b) const { return compare_(a, b) < 0; }

    std::vector<std::string>& keys_;
    std::vector<std::string>& values_;
    Comparison compare_;
};
