#include "webkit/BrowserCore.h"

#include <sstream>

namespace webkit {

int BrowserCore::ReadyState() const {
  if (!everStarted) return dom::kUninitialized;
  if (pending) return dom::kLoading;
  // A committed document that runs no scripts can only be judged by its load.
  if (token.empty()) return loadFinished ? dom::kComplete : dom::kLoading;
  if (docState == dom::kComplete) return loadFinished ? dom::kComplete : dom::kInteractive;
  return docState;
}

void BrowserCore::OnLoadChanged(WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      BeginNavigation();
      break;
    case WEBKIT_LOAD_COMMITTED:
      pending = false;
      loadFinished = false;
      token.clear();
      docState = dom::kLoading;
      break;
    case WEBKIT_LOAD_FINISHED:
      if (!pending) loadFinished = true;
      break;
    default:
      break;
  }
}

void BrowserCore::OnStateMessage(const std::string& message) {
  // Reports of the old document that arrive after a navigation began must not count.
  if (pending) return;
  std::istringstream in(message);
  std::string messageToken, state, messageKind;
  in >> messageToken >> state >> messageKind;
  if (messageToken.empty()) return;
  if (messageToken != token) {
    token = messageToken;
    kind = messageKind;
  }
  docState = state == "complete"      ? dom::kComplete
             : state == "interactive" ? dom::kInteractive
                                      : dom::kLoading;
}

}  // namespace webkit
