#include "game/flow/NodeGroup.h"

// A plain record: everything it holds is set by the scene content.
