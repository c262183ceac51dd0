/*
 * Keeps a bounded table of session ids with their captcha codes, and reads single values out of a
 * Cookie header. A map finds the code and a queue holds the ids by age; the two must change
 * together.
 */
#include "Sessions.h"

namespace standin {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

void Sessions::Create(const std::string& id, std::string code) {
  // Only a new id joins the queue, so each id stands there once, and a replaced code leaves the
  // session's age as it was.
  if (codes_.insert_or_assign(id, std::move(code)).second) order_.push_back(id);
  while (order_.size() > capacity_) {
    codes_.erase(order_.front());
    order_.pop_front();
  }
}

void Sessions::SetCode(const std::string& id, std::string code) {
  if (auto it = codes_.find(id); it != codes_.end()) it->second = std::move(code);
}

std::optional<std::string> Sessions::Code(const std::string& id) const {
  if (auto it = codes_.find(id); it != codes_.end()) return it->second;
  return std::nullopt;
}

std::string CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const auto end = header.find(';');
    const std::string_view pair = TrimSpaces(header.substr(0, end));
    // The first '=' splits the pair: "a=b=c" gives the value "b=c".
    if (const auto eq = pair.find('=');
        eq != std::string_view::npos && TrimSpaces(pair.substr(0, eq)) == name)
      return std::string(TrimSpaces(pair.substr(eq + 1)));
    if (end == std::string_view::npos) break;
    header.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace standin
