#include "HeadlessDriver.h"

#include "DeviceProfile.h"

namespace platform {

void HeadlessDriver::wait(InputSink& sink, std::optional<uint32_t> deadline) {
    if (waitHandler_) {
        waitHandler_(sink, deadline);
        return;
    }
    // Nobody will ever type here.
    endRun(sink);
}

void HeadlessDriver::endRun(InputSink& sink) {
    sink.push(InputEvent{closeRequested_ ? InputEvent::Kind::EndOfInput : InputEvent::Kind::CloseRequest});
    closeRequested_ = true;
}

SIZE HeadlessDriver::screenSize() const {
    return SIZE{deviceProfile().width, deviceProfile().height};
}

} // namespace platform
