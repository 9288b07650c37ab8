#include "game/play/ToppanelController.h"
