// Feeds arbitrary text to the settings file's reader. Whatever it accepts must format to text that
// reads back without a damaged line and to the very same values.

#include "registry/RegFileFormat.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so ASan sees any read past its end.
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::RegistryData accepted;
    platform::parseRegFile(text, accepted);
    const std::string formatted = platform::formatRegFile(accepted);

    platform::RegistryData again;
    if (!platform::parseRegFile(formatted, again).empty())
        std::abort();
    if (platform::formatRegFile(again) != formatted)
        std::abort();
    for (const auto& [folded, key] : accepted.keys()) {
        if (!again.hasKey(key.path))
            std::abort();
        for (const auto& [name, value] : key.values) {
            const platform::RegistryValue* read = again.findValue(key.path, value.name);
            if (!read || read->type != value.type || read->data != value.data || read->name != value.name)
                std::abort();
        }
    }
    return 0;
}
