#pragma once
// A folder under the system's temporary folder, removed with its contents
// when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const;

  // Writes bytes to a file below the folder (parents created).
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
  // Reads a file's bytes; empty when missing.
  static std::string Read(const std::filesystem::path& p);

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::test
