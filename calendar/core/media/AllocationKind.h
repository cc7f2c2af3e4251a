#pragma once

// The allocation kinds, as the digit of a still name and the kind of an allocation entry carry
// them. Other values may be read from a name or a data file and are kept as they are; they
// never match an allocation query.
enum class AllocationKind : int { Month = 0, UserDefined = 1, Day = 2, None = 3 };

// The states of an allocation entry, as the data file stores them. Other values are kept as
// they are; 1 and above counts as locked.
enum class AllocationState : int { Locked = 1, FromPicture = 0, Reassigned = -1, Added = -2 };

constexpr bool IsLocked(AllocationState state)
{
    return static_cast<int>(state) >= static_cast<int>(AllocationState::Locked);
}
