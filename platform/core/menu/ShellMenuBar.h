#pragma once
// The shell's menu-bar module: "aygshell.dll" with its procedure "SHCreateMenuBar". The shell
// registers it when it starts; NOMLET2_SHELL=none makes it absent, so programs fall back to the
// command bar.

namespace platform {

constexpr const char16_t* kShellModuleName = u"aygshell.dll";

void registerShellModule();

} // namespace platform
