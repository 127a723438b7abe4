#pragma once
// Every request the site received, in arrival order, for tests to inspect
// (thread-safe). Requests from distinct remote ports came over distinct TLS
// connections.
//
// Optionally each request is also appended to a text file as it arrives:
//
//   #<seq> <sim time yyyy/mm/dd hh:mm:ss> <method> <path>[?<query>] port=<remote port>
//   <Name>: <value>            (one line per header)
//   <blank line>
//   <body, when not empty, then a blank line>
//
// In the file the subscriber number and birth date of a login form are
// masked; the requests kept in memory are exact.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateTime.h"

namespace velmora::spat4sim {

struct RecordedRequest {
  int sequence = 0;  // 1-based, counted from the start of the server
  std::string method;
  std::string path;
  std::string query;  // after "?", as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;
  int remotePort = -1;
  std::string handler;  // HANDLERR of the form, else of the query
  DateTime simTime;     // the site's clock when the request arrived

  // First header of that name (case-insensitive); empty when absent.
  std::string Header(std::string_view name) const;
};

class SimRequestLog {
 public:
  // Gives the request its sequence number and keeps it; returns the number.
  int Record(RecordedRequest request);

  std::vector<RecordedRequest> All() const;
  // Number of requests received since the start (not reset by Clear).
  int Received() const;
  void Clear();

  // Appends to `file` from now on; an empty path stops it. False when the
  // file cannot be opened.
  bool SetFile(const std::filesystem::path& file);

  // The text written to the file for one request.
  static std::string Format(const RecordedRequest& request);

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  int received_ = 0;
  std::ofstream file_;
};

}  // namespace velmora::spat4sim
