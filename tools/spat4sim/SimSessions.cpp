/*
 * Keeps login sessions as a map from a random id to that session's named string values. One mutex
 * guards the map, so server threads can share it. Open creates the id; pages read and write values
 * by id; Close and CloseAll drop sessions. The static IdFromCookieHeader pulls the id out of a
 * Cookie header for those lookups.
 */
#include "tools/spat4sim/SimSessions.h"

#include <cstdio>

#include "core/Text.h"

namespace velmora::spat4sim {

SimSessions::SimSessions() : random_(std::random_device{}()) {}

std::string SimSessions::Open() {
  std::lock_guard lock(mutex_);
  std::string id;
  // The id is two 64-bit draws written as 32 upper-case hex digits; buf has room for the
  // terminator. A new id is drawn while it collides with an open one.
  do {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llX%016llX", static_cast<unsigned long long>(random_()),
                  static_cast<unsigned long long>(random_()));
    id = buf;
  } while (sessions_.count(id) != 0);
  // This inserts an empty value map, which is what marks the session as open.
  sessions_[id];
  return id;
}

bool SimSessions::IsOpen(std::string_view id) const {
  std::lock_guard lock(mutex_);
  // An empty id, which is what a Cookie header without the session cookie yields, is never open.
  return !id.empty() && sessions_.find(id) != sessions_.end();
}

void SimSessions::Close(std::string_view id) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it != sessions_.end()) sessions_.erase(it);
}

void SimSessions::CloseAll() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
}

std::size_t SimSessions::Count() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

void SimSessions::SetValue(std::string_view id, const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  // A value set for an unknown or closed id is silently dropped.
  if (it != sessions_.end()) it->second[key] = value;
}

std::optional<std::string> SimSessions::Value(std::string_view id, const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  auto v = it->second.find(key);
  if (v == it->second.end()) return std::nullopt;
  return v->second;
}

std::string SimSessions::IdFromCookieHeader(std::string_view cookie) {
  std::string_view name = kCookieName;
  std::size_t start = 0;
  while (start < cookie.size()) {
    std::size_t end = cookie.find(';', start);
    std::string_view part = text::Trim(cookie.substr(start, end == cookie.npos ? cookie.npos : end - start));
    // The name must match exactly and be followed directly by '='. "a=b; JSESSIONID=AB" yields
    // "AB", while "XJSESSIONID=AB" does not match.
    if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
      return std::string(part.substr(name.size() + 1));
    }
    if (end == cookie.npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace velmora::spat4sim
