/*
 * Keeps the site's received requests behind one mutex. Record numbers each request, appends its
 * formatted text to the file when one is open, then stores the exact request. All, Received and
 * Clear read or trim the stored list, and SetFile can switch the file on or off at any time.
 * Format builds each entry and masks the two login credential fields through SimForm before they
 * reach the file.
 */
#include "tools/spat4sim/SimRequestLog.h"

#include "core/Text.h"
#include "tools/spat4sim/SimForm.h"

namespace velmora::spat4sim {
namespace {

// Rebuilds the body only when a credential field is present, so other bodies pass through
// untouched. Each MEMBERNUMR or MEMBERIDR value becomes as many '*' as it had characters (00012345
// becomes ********), and the other fields keep their raw values in parsed order.
std::string MaskCredentials(const std::string& body) {
  SimForm form = SimForm::Parse(body);
  if (!form.Has("MEMBERNUMR") && !form.Has("MEMBERIDR")) return body;
  std::string out;
  for (const auto& f : form.Fields()) {
    if (!out.empty()) out += '&';
    bool secret = f.name == "MEMBERNUMR" || f.name == "MEMBERIDR";
    out += f.name + "=" + (secret ? std::string(f.value.size(), '*') : f.value);
  }
  return out;
}

}  // namespace

// Both sides are lowercased, so "content-type" finds "Content-Type"; the first match in header
// order wins.
std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (text::ToLower(key) == text::ToLower(name)) return value;
  }
  return {};
}

int SimRequestLog::Record(RecordedRequest request) {
  std::lock_guard lock(mutex_);
  // The counter is not reset by Clear, so sequence numbers stay unique for the life of the log.
  request.sequence = ++received_;
  if (file_.is_open()) {
    file_ << Format(request);
    // Flushed per request so the file holds every arrival up to the last one.
    file_.flush();
  }
  requests_.push_back(std::move(request));
  return received_;
}

std::vector<RecordedRequest> SimRequestLog::All() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int SimRequestLog::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void SimRequestLog::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

bool SimRequestLog::SetFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  // Any open file is closed first, so an empty path only stops appending and reports success.
  if (file_.is_open()) file_.close();
  if (file.empty()) return true;
  file_.open(file, std::ios::binary | std::ios::app);
  return file_.is_open();
}

std::string SimRequestLog::Format(const RecordedRequest& request) {
  std::string out = "#" + std::to_string(request.sequence) + " " + request.simTime.Format("yyyy/mm/dd hh:nn:ss") + " " +
                    request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query) +
                    " port=" + std::to_string(request.remotePort) + "\n";
  for (const auto& [key, value] : request.headers) out += key + ": " + value + "\n";
  out += "\n";
  if (!request.body.empty()) out += MaskCredentials(request.body) + "\n\n";
  return out;
}

}  // namespace velmora::spat4sim
