#include "game/kitchen/Coffee.h"

namespace game {

Food* Coffee::MergeFood(int /*id*/)
{
    return nullptr;
}

// Drinks leave only through their station, which serves the customer itself.
bool Coffee::OnClick()
{
    return true;
}

}  // namespace game
