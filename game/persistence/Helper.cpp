#include "game/persistence/Helper.h"

// Everything is generic and lives in the header.
