#include "platform/base/CRuntimeRandom.h"
