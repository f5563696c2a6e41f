/*
 * Holds the handle in one file-local variable, null until it is set.
 */
#include "data/Instance.h"

namespace {

HINSTANCE g_instance = nullptr;

} // namespace

HINSTANCE programInstance() {
    return g_instance;
}

void setProgramInstance(HINSTANCE instance) {
    g_instance = instance;
}
