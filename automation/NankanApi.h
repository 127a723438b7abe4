#pragma once
// The outside meeting component "Nankan.api" that time-event action 9 uses
// to obtain the day's meeting information: given the program folder, it
// downloads the meetings, leaves the day's KaisaiInfo.KAI in the data tree
// (where clsKaisaiInfo::LoadKaisaiInfo finds it) and names the date.
//
// How it gets there is its own affair; NankanApiSession does it with the
// program's own SPAT4 session.

#include <filesystem>
#include <functional>
#include <memory>

#include "core/DateTime.h"

namespace velmora {

class NankanApi {
 public:
  virtual ~NankanApi() = default;

  virtual void SetBaseFolder(const std::filesystem::path& folder) = 0;
  virtual const std::filesystem::path& baseFolder() const = 0;
  // The day's meetings, saved as that day's KaisaiInfo.KAI; true on success.
  virtual bool DownloadKaisaiInfo() = 0;
  // Every race card of the meetings DownloadKaisaiInfo found; true when all
  // of them arrived.
  virtual bool DownloadAllRaceForm() = 0;
  // The date of the meetings; the empty date before DownloadKaisaiInfo.
  virtual DateTime kaisaiDate() const = 0;
};

// Creates the component; nullptr when it cannot be created.
using NankanApiFactory = std::function<std::unique_ptr<NankanApi>()>;

}  // namespace velmora
