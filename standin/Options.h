// The stand-in server's command line.
#pragma once

#include <string>
#include <vector>

#include "Pages.h"

namespace standin {

// How an answer goes wrong, to show the client's handling of network faults.
enum class Fault {
  None,
  NoContent,    // 204 No Content
  Attachment,   // the page, sent as a file to save
  Stall,        // never answered
  Cut,          // the connection closes halfway through the body
  Auth,         // 401, asking for a user name and password (WWW-Authenticate)
  Redirect,     // 302 to the address of --redirect-to
  Error,        // 500, with an error page of the site's
  Unavailable,  // 503 with Retry-After: 120, with an error page of the site's
  Empty,        // 200 with an empty body
  GzipBomb,     // the page gzip-compressed, with about 1 GB of text after it: some 1 MB on the
                // wire that unpacks without bound for a client that does not count what it unpacks
};

// A script of the page's own that goes against the program: it opens what a browser would show
// as a window, or keeps the page's script thread to itself.
enum class Script {
  None,
  Print,    // window.print()
  Alert,    // alert(), confirm() and prompt() as the page is read; their answers are kept
  Confirm,  // in the field "answers" of a last form "dialogs"
  Prompt,
  BeforeUnload,  // asks before the page is left
  Busy,          // a script loop that never ends, begun once the page has loaded
  Controls,      // the first label reads "Cod fiscal" with a NUL, ESC, other controls, DEL and
                 // U+202E written into it
  Refresh,       // <meta http-equiv="refresh" content="0">: the page loads itself again at once
  Reload,        // location.reload() 100 ms after each load
  ReloadOnce,    // location.reload() once, on the first load in the browser's tab
  Allocate,      // holds 50 MB more every 100 ms, without end
  Submit,        // the lookup form posted with the stand-in's company code, 300 ms after the
                 // page loaded, as a person's click would (with --no-captcha: nothing to type)
};

struct Options {
  int port = 0;             // 0: any free port
  std::string captchaCode;  // empty: a new random code for every picture
  bool captcha = true;      // false: the lookup form has no captcha field and nothing checks it
  bool oneForm = false;     // true: the lookup page holds only the fiscal-code form
  int delayMs = 0;          // every answer waits this long
  int captchaDelayMs = 0;   // the captcha picture sends half its bytes, the rest this much later
  int lookupDelayMs = 0;    // the lookup page sends half its bytes, the rest this much later
  bool stall = false;       // answer pages hold a picture that never finishes loading
  std::string prefix;       // every page lives under this path ("/apps"); empty: at the root
  bool moved = false;       // the lookup page has its captcha elsewhere and other content in
                            // the place the fixed band expects it
  bool printPosts = false;  // every form posted is printed on stdout, as it arrived
  bool answerMark = false;  // every answer shows a block of #ff00ff at the top right of its box,
                            // where a watcher of the screen can find it
  Fault answerFault = Fault::None;     // how the answer to a submission fails
  Fault lookupFault = Fault::None;     // how the lookup page fails
  std::string formTarget;              // the lookup form's target (as "_blank"); empty: none
  int pageWidth = 0;                   // every page laid out this wide (CSS px); 0: as usual
  int pageHeight = 0;                  // and this high
  Motion motion = Motion::None;        // how the lookup page moves while it is scrolled
  Script answerScript = Script::None;  // added to every answer page
  Script lookupScript = Script::None;  // added to the lookup page
  std::string redirectTo = "file:///etc/hostname";  // where the redirect fault sends the client
  bool faultsOnce = false;  // the faults and scripts above spoil only the first answer of their
                            // kind; later ones are sound
  bool wrongCaptchaForm = false;  // a wrong captcha code is answered with the lookup form again
  bool printRequests = false;     // every request is printed on stdout, method and address
  // The lookup form's action; "{port}" in it stands for the port the page was fetched from.
  // Empty: the site's own answer address.
  std::string formAction;
  CodField codField = CodField::Text;
  // Where the lookup page and the answer send the browser on by a script of their own, some
  // time after they loaded: an address ("{port}" as above) or "back" (history.back()). Empty:
  // they stay.
  std::string lookupMovesTo, answerMovesTo;
  int movesAfterMs = 1000;
  std::string faultFor;  // the answer's fault and script spoil only the answers to this fiscal
                         // code; empty: to any
};

struct ParsedOptions {
  Options options;
  bool help = false;
  std::string error;  // non-empty: the command line was rejected, for the user to read
};

// Parses the arguments after the program name; accepts "--name value" and "--name=value".
ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string Usage();

}  // namespace standin
