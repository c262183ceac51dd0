// The page scripts refuse a call, and tell why a submission brings this view no document, in
// codes (js/Operations.js); the program words each code itself, in the user's language.
#pragma once

#include <string>
#include <vector>

namespace webkit {

struct PageCode {
  const char* code;
  const char* wording;  // in English, for the catalog; "%s" takes the script's detail
};

// A refused call fails with the refusal's wording.
const std::vector<PageCode>& RefusalCodes();
// Why a submission brings no document: the cause after "The page ADDRESS did not load: ".
const std::vector<PageCode>& SubmissionCauses();

// `code`'s wording in the user's language, with `detail` put in. A code the table lacks is
// worded as a refusal in the engine's words, the code being those words.
std::string WordRefusal(const std::string& code, const std::string& detail);
std::string WordCause(const std::string& code);

}  // namespace webkit
