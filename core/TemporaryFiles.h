#pragma once
// The program's own temporary files: an atomic write (core/AtomicFile.h)
// first writes "<name>.tmp<pid>-<random>" beside the file it replaces, then
// renames it over the file. The random part makes the name one that nobody
// can plant in advance (the file is created with O_EXCL | O_NOFOLLOW all the
// same); the process id tells, after a crash or a kill, whose file it was.
//
// A process killed while it wrote leaves its temporary file behind (a day's
// archive can leave megabytes). Start-up removes such leftovers: only names
// of this form, only regular files (never through a link) owned by this
// user, and only when the process that made them is gone, so that a second
// process writing at the same moment keeps its file.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// "<fileName>.tmp<pid>-<12 random letters and digits>"
std::string TemporaryFileName(std::string_view fileName);

// The process id in a name TemporaryFileName made (or an earlier version's
// "<name>.tmp<pid>-<count>"); nullopt for any other name.
std::optional<long> TemporaryFileOwner(std::string_view fileName);

// Removes the leftover temporary files in `folder` and, `depth` levels down,
// in its sub-folders (links to folders are not followed). Returns how many
// were removed; a folder that is missing or cannot be read removes none.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, int depth = 0);

// The same for a data folder (data / yyyy / mm月dd日 / a race's folders):
// its own files, its year folders' and those of the day folders changed in
// the last `window` (with their sub-folders). A write leaves its leftover
// in a folder it changes, so years of race files need not be walked at
// every start.
std::size_t RemoveLeftoverTemporariesOfRecentDays(const std::filesystem::path& dataFolder, std::chrono::hours window);

}  // namespace velmora
