#include "host/backend.h"

namespace host {

// The SDL window backend plugs in here once engine/sdl/ is built: open() installs
// its view factory, frame() pumps its events and runs the director's real-time
// frame (Director::mainLoop), returning false when the window is closed.
std::unique_ptr<FrameBackend> makeWindowBackend() {
    return nullptr;
}

}  // namespace host
