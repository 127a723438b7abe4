#pragma once
// The process holds the login in memory (the subscriber number, the birth
// date, the PIN) while it runs. A core dump would copy it into a file that
// outlives the process, readable wherever the system puts dumps. Both
// programs switch dumps off first thing, as password managers do: no core
// file (RLIMIT_CORE 0, hard limit too, so nothing in the process raises it
// again) and not dumpable (PR_SET_DUMPABLE 0: no dump through a core
// handler either, and other processes of the same user cannot attach to it
// or read its memory).

#include <string>

namespace velmora {

// True when both are off; otherwise `error` (when given) says which call failed.
bool DisableCoreDumps(std::string* error = nullptr);

}  // namespace velmora
