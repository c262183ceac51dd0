// The captcha code that each browser session was last shown, keyed by session cookie.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace standin {

class Sessions {
 public:
  // Beyond the capacity the oldest sessions are forgotten, so that a client that never sends
  // its cookie back cannot make the server grow without bound.
  explicit Sessions(std::size_t capacity = 1000) : capacity_(capacity) {}

  bool Contains(const std::string& id) const { return codes_.contains(id); }
  void Create(const std::string& id, std::string code);
  // Does nothing for an unknown session.
  void SetCode(const std::string& id, std::string code);
  // The session's code; nullopt for an unknown session.
  std::optional<std::string> Code(const std::string& id) const;
  std::size_t size() const { return codes_.size(); }

 private:
  std::size_t capacity_;
  std::unordered_map<std::string, std::string> codes_;
  std::deque<std::string> order_;  // oldest first
};

// The value of the named cookie in a request's Cookie header, or "" when it is absent.
std::string CookieValue(std::string_view header, std::string_view name);

}  // namespace standin
