#include "HeadlessDriver.h"

#include "DeviceProfile.h"
#include "system/TerminationSignals.h"

namespace platform {

// The only host input a headless run has: the process being told to end.
void HeadlessDriver::poll(InputSink& sink) {
    if (takeTerminationRequest())
        sink.push(InputEvent{InputEvent::Kind::TerminateRequest});
}

void HeadlessDriver::wait(InputSink& sink, std::optional<uint32_t> deadline) {
    if (waitHandler_) {
        waitHandler_(sink, deadline);
        return;
    }
    endRun(sink);
}

// Nobody will ever type here: ask the program to close as the host's close button would, and if it
// keeps waiting, end the run.
void HeadlessDriver::endRun(InputSink& sink) {
    sink.push(InputEvent{closeRequested_ ? InputEvent::Kind::EndOfInput : InputEvent::Kind::CloseRequest});
    closeRequested_ = true;
}

AudioRecorder& HeadlessDriver::audioOutput() {
    // One recorder for every headless driver, never destroyed: tests install driver after driver, and a
    // stream opened under one (the system sound's, a wave device left open) may be closed at exit.
    static AudioRecorder* recorder = new AudioRecorder;
    return *recorder;
}

SIZE HeadlessDriver::screenSize() const {
    return SIZE{deviceProfile().width, deviceProfile().height};
}

} // namespace platform
