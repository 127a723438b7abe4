#pragma once
// The libcurl state the whole process shares: one cookie store, one DNS
// cache, one TLS session cache and one pool of live connections. Every
// clsNet attaches its handle to it, so the site's cookies set by one request
// reach every later request, whichever object makes it, and a series of
// requests to one host runs over one kept-alive TLS connection.
//
// Made on first use and kept until the process ends (never cleaned up: a
// clsNet may still be alive while static objects are destroyed).

#include <curl/curl.h>

#include <mutex>

namespace velmora {

class CurlShare {
 public:
  static CurlShare& Instance();

  CURLSH* Handle() const { return share_; }

  // Held for a whole transfer. libcurl's shared connection pool is not safe
  // for transfers running at once on two threads, so a second thread waits;
  // recursive, because an event handler run during a transfer may start
  // another one on the same thread.
  std::recursive_mutex& TransferMutex() { return transfer_; }

  CurlShare(const CurlShare&) = delete;
  CurlShare& operator=(const CurlShare&) = delete;

 private:
  CurlShare();

  static void Lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
  static void Unlock(CURL* handle, curl_lock_data data, void* self);

  CURLSH* share_ = nullptr;
  std::mutex locks_[CURL_LOCK_DATA_LAST];
  std::recursive_mutex transfer_;
};

}  // namespace velmora
