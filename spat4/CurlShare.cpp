/*
 * Builds the process-wide libcurl share handle once and serves its per-kind locks. The constructor
 * initialises libcurl, creates the share, registers Lock and Unlock with this object as user data,
 * then shares cookies, DNS, TLS sessions and connections.
 */
#include "spat4/CurlShare.h"

namespace velmora {

CurlShare& CurlShare::Instance() {
  // Deliberately never destroyed; see the header.
  static CurlShare* instance = new CurlShare();
  return *instance;
}

CurlShare::CurlShare() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  share_ = curl_share_init();
  // When no share handle can be made, Handle returns null and no callback or option is set.
  if (share_ == nullptr) return;
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlShare::Lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlShare::Unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  for (curl_lock_data data :
       {CURL_LOCK_DATA_COOKIE, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_CONNECT}) {
    curl_share_setopt(share_, CURLSHOPT_SHARE, data);
  }
}

void CurlShare::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  // The bounds test keeps an out-of-range kind from indexing past locks_, and Unlock repeats it so
  // that every lock taken is released.
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<CurlShare*>(self)->locks_[data].lock();
}

void CurlShare::Unlock(CURL*, curl_lock_data data, void* self) {
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<CurlShare*>(self)->locks_[data].unlock();
}

}  // namespace velmora
