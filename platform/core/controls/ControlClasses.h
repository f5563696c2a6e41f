#pragma once
// Registers the system control classes "BUTTON", "STATIC" and "EDIT".

namespace platform {

class ClassRegistry;

void registerControlClasses(ClassRegistry& classes);

} // namespace platform
