#include "game/flow/SpawnTier.h"

// A plain record: everything it holds is set by the scene content.
