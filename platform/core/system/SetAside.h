#pragma once
// What stands where the program needs a file of its own is kept beside it, never lost: under the
// first free name of "path.bad", "path.bad.1", "path.bad.2", ...

#include <functional>
#include <string>

namespace platform {

// Puts what is at path under the first free such name with place, which fails with EEXIST when the
// name it is given is taken. kept is where it went; problem says why it could not be kept.
bool setAside(const std::string& path, const std::function<bool(const std::string& name)>& place,
              std::string& kept, std::string& problem);

// Moves what is at path under the first free such name.
bool moveAside(const std::string& path, std::string& kept, std::string& problem);

} // namespace platform
