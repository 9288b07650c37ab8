#include "game/kitchen/OrangePlate.h"
