// Synchronous calls into the page's isolated script world, with a time limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dom/Object.h"
#include "own/GLib.h"
#include "webkit/PageOperation.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _JSCValue JSCValue;

namespace webkit {

// Arguments of one call; every value travels as an argument, never inside the script text.
struct CallArgs {
  PageOperation op = PageOperation::Url;
  std::string doc;
  std::int32_t id = 0;
  std::u16string s;  // crosses as exact UTF-16
  std::int32_t n = 0;
  // Named bounds for the operation (the page content's), as a dictionary of numbers.
  std::map<std::string, std::int32_t> limits;
};

// A reference to an element of one document: its key in that document's table and its kind.
struct NodeRef {
  std::int32_t id = 0;
  std::string kind;  // form, input, select, textarea or element
  explicit operator bool() const { return id != 0; }
};

class ScriptResult {
 public:
  explicit ScriptResult(own::GObjectPtr<JSCValue> value) : value_(std::move(value)) {}

  // A string answer, exactly as the page's UTF-16.
  std::u16string Text() const;
  std::int32_t Int() const;
  NodeRef Node() const;
  // Throws the page's refusal as dom::Error with its own message and code.
  void ThrowIfRefused() const;
  // A string member of an object answer; empty when there is none.
  std::u16string Field(const char* name) const;
  // Any member of an object answer, as an answer of its own; empty when there is none.
  ScriptResult Member(const char* name) const;
  // The first `most` numbers of an array answer, each as Int() takes it; empty for any other
  // answer.
  std::vector<std::int32_t> Ints(std::int32_t most) const;

 private:
  own::GObjectPtr<JSCValue> value_;
};

// A call whose answer did not come within the bridge's limit.
class CallTimedOut : public dom::Error {
 public:
  explicit CallTimedOut(std::chrono::milliseconds limit);
};

// The answer of a call that went to the page and may not have come back yet.
struct Reply;
using PendingCall = std::shared_ptr<Reply>;

class ScriptBridge {
 public:
  ScriptBridge(WebKitWebView* view, std::chrono::milliseconds limit) : view_(view), limit_(limit) {}
  // Runs one operation and waits for its answer; throws dom::Error when the page raises or the
  // engine fails, CallTimedOut when the time limit runs out. Handlers arriving meanwhile are
  // deferred.
  ScriptResult Call(const CallArgs& args);
  // The same in two halves, so that more can go to the page before the answer is awaited;
  // the page runs calls in the order they were sent.
  PendingCall Send(const CallArgs& args);
  ScriptResult Wait(const PendingCall& call);
  // How many calls went to the page so far (for measurements).
  std::uint64_t Calls() const { return calls_; }
  std::chrono::milliseconds Limit() const { return limit_; }

 private:
  WebKitWebView* view_;
  std::chrono::milliseconds limit_;
  std::uint64_t calls_ = 0;
};

}  // namespace webkit
