/*
 * Keeps one process-wide recorder in a function-local static that setProcessRecorder replaces and
 * processRecorder reads.
 */
#include "process/ProcessRecorder.h"

namespace platform {
namespace {
ProcessRecorder& current() {
    static ProcessRecorder recorder;
    return recorder;
}
} // namespace

void setProcessRecorder(ProcessRecorder recorder) {
    current() = std::move(recorder);
}

const ProcessRecorder& processRecorder() {
    return current();
}

} // namespace platform
