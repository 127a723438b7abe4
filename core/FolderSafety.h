#pragma once
// Whether the program folder can be trusted with the login. The settings
// file holds the subscriber number, the birth date and the PIN; the program
// writes it, its lock files and its race files into the program folder. A
// folder that other users can write lets one of them plant a link or a file
// under a name the program writes, or swap the settings file for their own.
// So, as ssh does for its keys, both programs refuse to start when the
// program folder or the settings file is writable by group or others, is
// owned by another user (root aside), or the settings file is a link; the
// message names the path and the command that mends it. Group write is
// allowed where the group is the owner's private group (the group of the
// owner's own name with no other member, as a umask of 002 expects), since
// no other user is in it.

#include <sys/types.h>

#include <string>

#include "core/ProgramFolder.h"

namespace velmora {

// Empty when the program folder (and its settings file, when there is one)
// is safe; otherwise the sentence for the user. A program folder that does
// not exist yet is safe: the program makes it rwxr-xr-x.
std::string ProgramFolderProblem(const ProgramFolder& folder);

// Whether `gid` is the private group of user `uid`: the user's primary
// group, of the user's own name, with no other member listed.
bool IsPrivateGroup(uid_t uid, gid_t gid);

}  // namespace velmora
