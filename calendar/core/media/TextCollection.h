#pragma once

// The texts of the day: the "*.TXT" files of the Text folder, numbered by the leading digits of
// their names, read once and held for the whole run.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/media/NoRepeatDraw.h"
#include "platform/base/CRuntimeRandom.h"

struct TextRecord {
    int number = 0;
    std::string text;  // UTF-8, ends in "\r\n"
};

class TextCollection {
public:
    explicit TextCollection(std::string textFolder);  // folder ends in '/'

    // Reads the folder (entries in name order) into the list, replacing what it held.
    void LoadTexts();

    // n >= 0: the text of the first record numbered n. n < 0: a text at random, never the
    // same list index twice in a row while there are two or more.
    std::optional<std::string> GetText(int number, CRuntimeRandom& random);

    std::size_t Count() const { return records_.size(); }
    const TextRecord& At(std::size_t index) const { return records_.at(index); }

private:
    std::optional<std::string> RandomText(CRuntimeRandom& random);

    std::string textFolder_;
    std::vector<TextRecord> records_;
    NoRepeatDraw randomDraw_;
};
