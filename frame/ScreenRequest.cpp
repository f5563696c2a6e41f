/*
 * Builds a request from its three parts, unchanged.
 */
#include "frame/ScreenRequest.h"

ScreenRequest makeScreenRequest(ScreenKind kind, uint16_t firstValue, uint32_t secondValue) {
    return ScreenRequest{kind, firstValue, secondValue};
}
