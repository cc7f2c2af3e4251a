/*
 * Hands the seam a callable that adds to the counter.
 */
#include "tests/support/ui/ScopedBeepCounter.h"

ScopedBeepCounter::ScopedBeepCounter() : seam_([this] { ++count_; }) {}
