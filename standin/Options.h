// The stand-in server's command line.
#pragma once

#include <string>
#include <vector>

namespace standin {

// How an answer goes wrong, to show the client's handling of network faults.
enum class Fault {
  None,
  NoContent,   // 204 No Content
  Attachment,  // the page, sent as a file to save
  Stall,       // never answered
  Cut,         // the connection closes halfway through the body
};

struct Options {
  int port = 0;             // 0: any free port
  std::string captchaCode;  // empty: a new random code for every picture
  bool captcha = true;      // false: the lookup form has no captcha field and nothing checks it
  bool oneForm = false;     // true: the lookup page holds only the fiscal-code form
  int delayMs = 0;          // every answer waits this long
  bool stall = false;       // answer pages hold a picture that never finishes loading
  std::string prefix;       // every page lives under this path ("/apps"); empty: at the root
  bool moved = false;       // the lookup page has its captcha elsewhere and other content in
                            // the place the fixed band expects it
  bool printPosts = false;  // every form posted is printed on stdout, as it arrived
  Fault answerFault = Fault::None;  // how the answer to a submission fails
  Fault lookupFault = Fault::None;  // how the lookup page fails
  std::string formTarget;           // the lookup form's target (as "_blank"); empty: none
  bool wrongCaptchaForm = false;    // a wrong captcha code is answered with the lookup form again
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
