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

inline CalendarDateTime Day(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

}  // namespace source_test
