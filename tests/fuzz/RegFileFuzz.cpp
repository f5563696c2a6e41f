// Feeds arbitrary text to the settings file's reader. Whatever it accepts must format, in either
// layout, to text that reads back without a damaged line and to the very same values; the packed
// text is never longer than the text it was read from, so what was read can always be written back.

#include "registry/RegFileFormat.h"

#include <cstdlib>
#include <string>

namespace {

void expectSameValues(const platform::RegistryData& accepted, const platform::RegistryData& again) {
    for (const auto& [path, key] : accepted.keys()) {
        if (!again.hasKey(path))
            std::abort();
        for (const platform::RegistryValue& value : key.values) {
            const platform::RegistryValue* read = again.findValue(path, value.name);
            if (!read || read->type != value.type || read->data != value.data || read->name != value.name)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so ASan sees any read past its end.
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::RegistryData accepted;
    platform::parseRegFile(text, accepted);
    for (platform::RegFileLayout layout :
         {platform::RegFileLayout::Readable, platform::RegFileLayout::Packed}) {
        const std::string formatted = platform::formatRegFile(accepted, layout);
        platform::RegistryData again;
        if (platform::parseRegFile(formatted, again).linesLeftOut != 0)
            std::abort();
        if (platform::formatRegFile(again, layout) != formatted)
            std::abort();
        expectSameValues(accepted, again);
        if (layout == platform::RegFileLayout::Packed && formatted.size() > text.size())
            std::abort();
    }
    return 0;
}
