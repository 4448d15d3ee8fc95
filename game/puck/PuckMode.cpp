#include "game/puck/PuckMode.h"

// A plain record: nothing to define beyond its header.
