#pragma once

// The texts of the day: the "*.TXT" files of the Text folder, numbered by the leading digits of
// their names. The folder is listed once; a text is read from its file when it is first asked
// for and then held for the whole run, so a start that shows one text reads one file.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/media/NoRepeatDraw.h"
#include "platform/base/CRuntimeRandom.h"

struct TextRecord {
    int number = 0;
    std::string fileName;
    std::optional<std::string> text;  // UTF-8, ends in "\r\n"; read on first use
};

class TextCollection {
public:
    explicit TextCollection(std::string textFolder);  // folder ends in '/'

    // Lists the folder's texts (entries in name order), replacing what the list held.
    void LoadTexts();

    // n >= 0: the text of the first record numbered n. n < 0: a text at random, never the
    // same list index twice in a row while there are two or more. A file that can no longer be
    // read leaves the list, as if it had never been there.
    std::optional<std::string> GetText(int number, CRuntimeRandom& random);

    std::size_t Count() const { return records_.size(); }
    const TextRecord& At(std::size_t index) const { return records_.at(index); }

private:
    std::optional<std::string> RandomText(CRuntimeRandom& random);
    // Reads the record's text unless it is held already; false, and the record gone from the
    // list, when its file cannot be read.
    bool ReadRecord(std::size_t index);

    std::string textFolder_;
    std::vector<TextRecord> records_;
    NoRepeatDraw randomDraw_;
};
