/*
 * Checks the owner and write bits of the program folder and its settings file, returning a
 * sentence for the user that names the path and a shell command to mend it, or empty when nothing
 * is wrong. ProgramFolderProblem checks the folder first, then reads the settings file with lstat
 * so that a link is reported, not followed. OwnerAndModeProblem applies the owner and write rules
 * to each, asking IsPrivateGroup (via the passwd and group databases) whether group write is
 * harmless. A missing folder or settings file counts as no problem.
 */
#include "core/FolderSafety.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/AtomicFile.h"

namespace velmora {
namespace {

// A path as a shell takes it: quoted unless it is plain.
std::string ShellWord(const std::filesystem::path& p) {
  const std::string text = PathToUtf8(p);
  // An empty path is never plain, so it comes out as ''.
  bool plain = !text.empty();
  for (char c : text) {
    // Bytes of 0x80 and above pass unquoted, so UTF-8 names stay readable.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '.' || c == '_' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
    plain = plain && ok;
  }
  if (plain) return text;
  std::string quoted = "'";
  // Each quote becomes '\'' (close, escaped quote, reopen): it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Mode(mode_t mode) {
  char text[8];
  // 07777 keeps the setuid, setgid and sticky bits: 01777 prints "1777", 0602 prints "0602".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// What is unsafe about one folder or file (`what` names it for the user);
// empty when nothing.
std::string OwnerAndModeProblem(const std::string& what, const std::filesystem::path& p, const struct stat& st,
                                const char* chmodMode) {
  const std::string name = what + " " + PathToUtf8(p);
  // A folder or file owned by root is accepted like one of this user.
  if (st.st_uid != ::geteuid() && st.st_uid != 0) {
    return name + " の所有者が別のユーザー (uid " + std::to_string(st.st_uid) +
           ") です。他のユーザーのフォルダに個人情報は置けません。自分のフォルダを使うか、chown " +
           std::to_string(::geteuid()) + " " + ShellWord(p) + " で所有者を直してください";
  }
  const bool groupMayWrite = IsPrivateGroup(st.st_uid, st.st_gid);
  // World write is refused even with the sticky bit. Group write is refused unless the group is
  // the owner's private group.
  if ((st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !groupMayWrite)) {
    return name + " は他のユーザーも書き込めます (パーミッション " + Mode(st.st_mode) +
           ")。他のユーザーがリンクを置くと、ログイン情報が別のファイルへ書き込まれます。chmod " + chmodMode + " " +
           ShellWord(p) + " で直してから起動してください";
  }
  return {};
}

}  // namespace

bool IsPrivateGroup(uid_t uid, gid_t gid) {
  std::vector<char> buffer(16384);
  struct passwd pw {};
  struct passwd* user = nullptr;
  // A failed lookup, an unknown user, or a gid other than the user's primary group all mean not
  // private.
  if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &user) != 0 || !user || user->pw_gid != gid) return false;
  const std::string name = user->pw_name ? user->pw_name : "";
  std::vector<char> groupBuffer(65536);
  struct group gr {};
  struct group* group = nullptr;
  if (::getgrgid_r(gid, &gr, groupBuffer.data(), groupBuffer.size(), &group) != 0 || !group) return false;
  if (name.empty() || !group->gr_name || name != group->gr_name) return false;
  // Any listed member other than the user itself makes the group shared; an empty member list
  // passes.
  for (char** member = group->gr_mem; member && *member; ++member) {
    if (name != *member) return false;
  }
  return true;
}

std::string ProgramFolderProblem(const ProgramFolder& folder) {
  struct stat st {};
  // stat follows a link for the folder. A missing folder or a non-directory yields no problem
  // here.
  if (::stat(folder.Root().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (std::string problem = OwnerAndModeProblem("プログラムフォルダ", folder.Root(), st, "go-w"); !problem.empty())
    return problem;
  const std::filesystem::path settings = folder.SettingsFile();
  if (::lstat(settings.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    return "設定ファイル " + PathToUtf8(settings) + " はシンボリックリンクです (" +
           PathToUtf8(std::filesystem::read_symlink(settings, ec)) +
           " を指しています)。リンクを消して、設定ファイルそのものを置いてください";
  }
  // Other kinds of file are left for the settings reader to report.
  if (!S_ISREG(st.st_mode)) return {};  // the settings reader says what it is
  return OwnerAndModeProblem("設定ファイル", settings, st, "600");
}

}  // namespace velmora
