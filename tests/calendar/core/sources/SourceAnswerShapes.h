#pragma once

// The real-shaped answers of the three sources, as JSON to change case by case.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/base/CalendarDateTime.h"

namespace source_test {

inline nlohmann::json SeedAnswer(const std::string& source)
{
    std::ifstream file(std::string(DOVRIN_SOURCE_ANSWERS) + "/" + source + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Bing's answer for eight days, 17 to 10 December 2026, each entry of its own: picture
// "/th?id=OHR.Day<n>.jpg", title "Day <n>", caption "Caption <n>", page ".../search?q=<n>".
inline nlohmann::json BingEightDays()
{
    nlohmann::json answer = SeedAnswer("bing");
    const nlohmann::json first = answer["images"][0];
    answer["images"] = nlohmann::json::array();
    for (int back = 0; back < 8; ++back) {
        const std::string n = std::to_string(back);
        nlohmann::json image = first;
        image["startdate"] = "202612" + std::to_string(17 - back);
        image["url"] = "/th?id=OHR.Day" + n + ".jpg";
        image["title"] = "Day " + n;
        image["copyright"] = "Caption " + n + " (\xC2\xA9 Author)";
        image["copyrightlink"] = "https://www.bing.com/search?q=" + n;
        answer["images"].push_back(image);
    }
    return answer;
}

inline CalendarDateTime Day(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

}  // namespace source_test
