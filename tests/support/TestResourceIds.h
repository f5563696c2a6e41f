#pragma once
// Ids for the resources tests register for the rest of the run: one count for the whole test
// program, so two suites never register the same id (the first registration would win in both).

#include <cstdint>

namespace testsupport {

inline uint32_t freshResourceId() {
    static uint32_t next = 40000;
    return next++;
}

} // namespace testsupport
