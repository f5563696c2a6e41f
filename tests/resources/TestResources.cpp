/*
 * Builds the resource table declared in TestResources.h and hands it to
 * platform::registerResources. String entries hold UTF-16 little-endian bytes without a
 * terminator. kEmpty has no data at all. kShared appears under three types, so a lookup must tell
 * the types apart. kOddBytes holds seven raw bytes. All data is static, so the pointers handed
 * over stay valid for the life of the process.
 */
#include "resources/TestResources.h"

#include <vector>

namespace testres {
namespace {

// These match the numeric Win32 types RT_BITMAP, RT_STRING and RT_RCDATA.
constexpr uint32_t kBitmapType = 2;
constexpr uint32_t kStringType = 6;
constexpr uint32_t kRcDataType = 10;

// Low byte first: u"Hi" gives 48 00 69 00.
std::vector<uint8_t> bytesOf(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

} // namespace

std::u16string longText() {
    std::u16string text;
    for (int i = 0; i < kLongLength; ++i)
        text += char16_t(u'a' + i % 26);
    return text;
}

void registerTestResources() {
    static const std::vector<uint8_t> hello = bytesOf(u"Hello");
    static const std::vector<uint8_t> longBytes = bytesOf(longText());
    static const std::vector<uint8_t> shared = bytesOf(u"shared");
    static const uint8_t bitmap[] = {'b', 'm', 'p'};
    static const uint8_t wave[] = {'R', 'I', 'F', 'F', 'w'};
    static const uint8_t odd[] = {1, 2, 3, 4, 5, 6, 7};
    static const platform::ResourceEntry entries[] = {
        {kStringType, nullptr, kHello, hello.data(), uint32_t(hello.size())},
        {kStringType, nullptr, kEmpty, nullptr, 0},
        {kStringType, nullptr, kLong, longBytes.data(), uint32_t(longBytes.size())},
        {kStringType, nullptr, kShared, shared.data(), uint32_t(shared.size())},
        {kBitmapType, nullptr, kShared, bitmap, sizeof bitmap},
        {0, u"WAVE", kShared, wave, sizeof wave},
        {kRcDataType, nullptr, kOddBytes, odd, sizeof odd},
    };
    // The static's initialiser registers once per process. Later calls find it already initialised
    // and do nothing.
    static const bool registered = (platform::registerResources(entries, std::size(entries)), true);
    (void)registered;
}

} // namespace testres
