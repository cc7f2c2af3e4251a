#pragma once

// The allocation list in the data file: a count, then each entry as begin, end, kind, title and
// state. Reading appends; an entry joins the list only when all its fields were read, and
// archive errors pass to the caller.

class AllocationList;
class ArchiveReader;
class ArchiveWriter;

void WriteAllocations(ArchiveWriter& archive, const AllocationList& list);
void ReadAllocations(ArchiveReader& archive, AllocationList& list);
