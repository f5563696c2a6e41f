#pragma once
// Code points that do not show as themselves on a terminal: controls, format characters (the
// direction overrides and the zero-width ones among them), line and paragraph separators,
// surrogates and noncharacters. Text from outside goes into messages with these escaped, so it can
// neither hide nor reorder what is around it.

namespace platform {

bool isNonPrinting(char32_t code);

} // namespace platform
