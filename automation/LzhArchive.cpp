#include "automation/LzhArchive.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "automation/Lh5Decoder.h"
#include "automation/Lh5Encoder.h"
#include "automation/LzhCrc16.h"
#include "core/AtomicFile.h"

namespace velmora {
namespace {

// Members bigger than this are not unpacked into memory.
constexpr std::uint64_t kMaxExtract = 256u << 20;

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Names compare as Windows compares them: ASCII letters without regard to
// case. UTF-8 never has ASCII bytes inside other characters, so byte-wise
// folding is safe here (it would not be on code page 932 bytes).
std::string FoldName(std::string_view utf8) {
  std::string s(utf8);
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

std::int64_t ModifiedTime(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  // A level-2 header holds the time as 32 unsigned bits.
  return std::clamp<std::int64_t>(st.st_mtime, 0, 0xFFFFFFFF);
}

struct NewMember {
  std::string name;
  std::string bytes;
  bool placed = false;
};

}  // namespace

bool LzhArchive::ReadDirectory(std::string_view archive, std::vector<LzhMember>& members, std::string* error) {
  members.clear();
  std::size_t pos = 0;
  for (;;) {
    // Every writer closes the archive with a 0 byte; data that stop
    // before it were cut short, and members after the cut would be lost.
    if (pos >= archive.size()) {
      members.clear();
      return Fail(error, pos == 0 ? "not an LZH archive" : "archive cut short (no end mark)");
    }
    LzhMember m;
    std::string why;
    const int r = LzhHeader::Read(archive, pos, m, &why);
    if (r == 0) break;
    if (r < 0) {
      members.clear();
      return Fail(error, "damaged archive at byte " + std::to_string(pos) + ": " + why);
    }
    members.push_back(std::move(m));
    pos = members.back().end;
  }
  // A lone end mark is an empty archive; other bytes without a single
  // member are not an archive at all.
  if (members.empty() && archive.size() > 1) return Fail(error, "not an LZH archive");
  return true;
}

bool LzhArchive::List(const std::filesystem::path& archive, std::vector<LzhMember>& members, std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(archive, bytes)) {
    members.clear();
    return Fail(error, "cannot read " + PathToUtf8(archive));
  }
  return ReadDirectory(bytes, members, error);
}

std::string LzhArchive::PackMember(std::string_view nameUtf8, std::string_view data, std::int64_t modified) {
  LzhMember m;
  m.name.assign(nameUtf8);
  m.originalSize = data.size();
  m.crc = LzhCrc16(data);
  m.modified = modified;
  std::string packed = data.empty() ? std::string() : Lh5Encoder::Compress(data);
  if (data.empty() || packed.size() >= data.size()) {
    m.method = "-lh0-";
    packed.assign(data);
  } else {
    m.method = "-lh5-";
  }
  m.packedSize = packed.size();
  std::string header = LzhHeader::WriteLevel2(m);
  if (header.empty()) return {};
  return header + packed;
}

bool LzhArchive::Add(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files,
                     std::string* error) {
  std::string old;
  std::vector<LzhMember> members;
  std::error_code ec;
  if (std::filesystem::exists(archive, ec)) {
    if (!ReadFileBytes(archive, old)) return Fail(error, "cannot read " + PathToUtf8(archive));
    std::string why;
    if (!ReadDirectory(old, members, &why)) return Fail(error, PathToUtf8(archive) + ": " + why);
  }

  // Pack the new files first: nothing is written unless all of them are in.
  std::vector<NewMember> added;
  std::map<std::string, std::size_t> byName;
  for (const std::filesystem::path& file : files) {
    std::string data;
    if (!std::filesystem::is_regular_file(file, ec) || !ReadFileBytes(file, data, 0xFFFFFFFFu))
      return Fail(error, "cannot read " + PathToUtf8(file));
    const std::string name = PathToUtf8(file.filename());
    std::string bytes = PackMember(name, data, ModifiedTime(file));
    if (bytes.empty()) return Fail(error, "name too long: " + name);
    auto [it, fresh] = byName.emplace(FoldName(name), added.size());
    if (fresh) {
      added.push_back({name, std::move(bytes)});
    } else {
      added[it->second] = {name, std::move(bytes)};  // named twice: the later one counts
    }
  }

  std::string out;
  out.reserve(old.size());
  for (const LzhMember& m : members) {
    auto it = byName.find(FoldName(m.name));
    if (it == byName.end()) {
      out.append(old, m.offset, m.end - m.offset);
    } else if (!added[it->second].placed) {
      out += added[it->second].bytes;
      added[it->second].placed = true;
    }
  }
  for (const NewMember& n : added) {
    if (!n.placed) out += n.bytes;
  }
  out.push_back('\0');

  std::string why;
  if (!WriteFileAtomic(archive, out, &why)) return Fail(error, why);
  return true;
}

bool LzhArchive::AddFolder(const std::filesystem::path& archive, const std::filesystem::path& folder,
                           std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Fail(error, "no folder " + PathToUtf8(folder));
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    if (std::filesystem::equivalent(it->path(), archive, fe)) continue;
    files.push_back(it->path());
  }
  if (ec) return Fail(error, "cannot list " + PathToUtf8(folder) + ": " + ec.message());
  if (files.empty()) return Fail(error, "no files in " + PathToUtf8(folder));
  std::sort(files.begin(), files.end());
  return Add(archive, files, error);
}

bool LzhArchive::Extract(std::string_view archive, const LzhMember& member, std::string& data, std::string* error) {
  data.clear();
  if (member.dataOffset > archive.size() || member.packedSize > archive.size() - member.dataOffset)
    return Fail(error, "member outside the archive");
  if (member.originalSize > kMaxExtract) return Fail(error, "member too large to unpack: " + member.name);
  const std::string_view packed = archive.substr(member.dataOffset, static_cast<std::size_t>(member.packedSize));
  if (member.method == "-lh0-" || member.method == "-lz4-") {
    if (packed.size() != member.originalSize) return Fail(error, "stored size mismatch: " + member.name);
    data.assign(packed);
  } else {
    const int bits = Lh5Decoder::WindowBits(member.method);
    if (bits == 0) return Fail(error, "method " + member.method + " not supported: " + member.name);
    std::string why;
    if (!Lh5Decoder::Decompress(packed, member.originalSize, bits, data, &why))
      return Fail(error, member.name + ": " + why);
  }
  if (LzhCrc16(data) != member.crc) return Fail(error, "CRC mismatch: " + member.name);
  return true;
}

}  // namespace velmora
