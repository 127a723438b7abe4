#pragma once
// Whether two folder names name one folder. Both are made absolute, their
// symbolic links followed as far as the folders exist (a folder not made
// yet is taken as it would be), "." and ".." resolved and trailing
// separators dropped: "/a/b/", "/a/./b" and a link to /a/b are /a/b. An
// empty name is the same only as another empty one.

#include <filesystem>

namespace velmora {

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The folder as SameFolder compares it.
std::filesystem::path NormalFolder(const std::filesystem::path& folder);

}  // namespace velmora
