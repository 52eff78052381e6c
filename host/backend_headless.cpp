#include "engine/director/director.h"
#include "host/backend.h"

namespace host {

namespace {

class HeadlessBackend : public FrameBackend {
public:
    const char* name() const override { return "headless"; }
    bool open() override { return true; }
    bool frame() override {
        engine::Director* d = engine::Director::getInstance();
        d->drawScene(static_cast<float>(d->getAnimationInterval()));
        return true;
    }
};

}  // namespace

std::unique_ptr<FrameBackend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace host
