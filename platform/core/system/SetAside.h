#pragma once
// What stands where the program needs a file of its own is kept beside it in the same folder, never
// lost: under the first free name of "NAME.bad", "NAME.bad.1", "NAME.bad.2", ...

#include <functional>
#include <string>

namespace platform {

// Puts what is at name under the first free such name with place, which fails with EEXIST when the
// name it is given is taken. kept is the name it went to; problem says why it could not be kept.
bool setAside(const std::string& name, const std::function<bool(const std::string& kept)>& place,
              std::string& kept, std::string& problem);

// Moves what is at from in folder to to, failing with EEXIST rather than replace anything there. Also
// where the file system refuses the rename's flag for that (NFS, most FUSE file systems).
bool renameNoReplace(int folder, const std::string& from, const std::string& to);

// Moves what is at name in folder under the first free such name.
bool moveAside(int folder, const std::string& name, std::string& kept, std::string& problem);

} // namespace platform
