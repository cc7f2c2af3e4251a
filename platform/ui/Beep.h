#pragma once

// The warning beep at a limit (year 1900 and 2100). Tests count beeps through the seam.

#include "platform/base/Seam.h"

struct BeepTag;
using BeepSeam = Seam<BeepTag, void()>;

void Beep();
