/*
 * Records the placement cell as startCell, then places the item like any actor.
 */
#include "game/BonusActor.h"

BonusActor::BonusActor() : Actor(ActorKind::Bonus) {}

void BonusActor::placeAtCell(CellPoint cell) {
    startCell = cell;
    Actor::placeAtCell(cell);
}
