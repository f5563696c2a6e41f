#pragma once
// Resolves a resource name and type as the API passes them (integer resource or text) to an entry
// of the store, for every call that loads a resource by name.

#include "ResourceStore.h"
#include "platform/types.h"

namespace platform {

// Null when absent, when name or type is null, or when the name is a text (every resource is numbered).
const ResourceEntry* lookupResource(LPCWSTR name, LPCWSTR type);

} // namespace platform
