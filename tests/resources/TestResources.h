#pragma once
// A small table of resources that tests register beside the program's own, with ids the program
// does not use.

#include "ResourceStore.h"
#include "platform/types.h"

#include <string>

namespace testres {

constexpr UINT kHello = 64001;    // string "Hello"
constexpr UINT kEmpty = 64002;    // string of no characters
constexpr UINT kLong = 64003;     // string of kLongLength characters
constexpr UINT kShared = 64004;   // a string, a bitmap and a wave, all of this id
constexpr UINT kOddBytes = 64005; // raw data of a size that is no multiple of anything
constexpr int kLongLength = 1500;

// The long text: character i is 'a' + i % 26.
std::u16string longText();

// Registers the table once; later calls do nothing.
void registerTestResources();

} // namespace testres
