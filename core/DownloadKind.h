#pragma once
// The three race pages a download fetches and a download request asks for.

namespace velmora {

enum class DownloadKind { Raceform, Seiseki, Odds };

}  // namespace velmora
