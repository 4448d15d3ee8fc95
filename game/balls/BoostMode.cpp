#include "game/balls/BoostMode.h"

// A plain record: nothing to define beyond its header.
