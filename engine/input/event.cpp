/*
 * Records a finger's position; on starting, all three locations coincide, making getDelta zero.
 */
#include "engine/input/event.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& p, bool starting) {
    id_ = id;
    if (starting) {
        start_ = previous_ = location_ = p;
    } else {
        previous_ = location_;
        location_ = p;
    }
}

}  // namespace engine
