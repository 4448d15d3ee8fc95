#include "game/persistence/SaveState.h"

// A plain record; its stored form is written and read by Helper.
