#pragma once

// Number reading as the C library's atoi/atol do it: leading blanks, an optional sign, then the
// decimal digits up to the first non-digit; no digits give 0. Values beyond the range saturate
// instead of overflowing.

#include <cstdint>
#include <string_view>

std::int64_t ParseLeadingInteger(std::string_view text);
int ParseLeadingInt(std::string_view text);
