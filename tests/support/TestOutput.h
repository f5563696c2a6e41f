#pragma once
// Where a test writes the files it keeps for a person to look at, such as pictures for review.
//
// Each run of the test program has a folder of its own, so runs side by side never write the same file:
// NOMLET2_TEST_OUTPUT names it (the build gives the one-process run one); without it, a folder in the
// settings home NOMLET2_HOME (the per-test processes'); without either, the build tree.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::string outputFolderAtStart() {
    if (const char* folder = std::getenv("NOMLET2_TEST_OUTPUT"); folder && *folder)
        return folder;
    if (const char* home = std::getenv("NOMLET2_HOME"); home && *home)
        return std::string(home) + "/test-output";
    return NOMLET2_BINARY_DIR;
}

// Read as the program starts, before any test moves NOMLET2_HOME to a scratch folder of its own.
inline const std::string kOutputFolder = outputFolderAtStart();

// The path for a file of that name in the output folder (the name may hold folders), its folder made.
inline std::string outputPath(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(kOutputFolder) / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return path.string();
}

} // namespace testsupport
