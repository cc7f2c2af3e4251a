#pragma once

// The allocation kinds, as the digit of a still name and the kind of an allocation entry carry
// them. Other digits may be read from a name; they never match an allocation query.
enum class AllocationKind : int { Month = 0, UserDefined = 1, Day = 2, None = 3 };
