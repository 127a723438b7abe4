/*
 * Puts folder paths into one comparable form, absolute, with links resolved and forward slashes,
 * and compares two folders by that form.
 */
#include "core/SameFolder.h"

#include <string>
#include <system_error>

namespace velmora {

std::filesystem::path NormalFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(folder, ec);
  if (ec) full = folder;
  // Links in the existing part of the path are resolved; on error the absolute path is kept as it
  // is.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(full, ec);
  if (ec) resolved = full;
  std::string text = resolved.lexically_normal().generic_string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Two empty paths count as the same folder, but an empty and a non-empty one never do.
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  return NormalFolder(a) == NormalFolder(b);
}

}  // namespace velmora
