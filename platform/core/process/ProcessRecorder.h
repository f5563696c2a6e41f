#pragma once
// Tests and the headless driver see the programs the platform would start instead of starting them.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Receives the argument vector (program first) of each program the platform would start.
using ProcessRecorder = std::function<void(const std::vector<std::string>& arguments)>;

// An empty recorder starts programs for real again.
void setProcessRecorder(ProcessRecorder recorder);
const ProcessRecorder& processRecorder();

} // namespace platform
