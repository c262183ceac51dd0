// The settings of the program, read from the environment: the site's host and the time limits.
#pragma once

#include <chrono>
#include <string>

namespace settings {

// PELVORIK_HOST; may carry a port, as 127.0.0.1:8765.
std::string Host();
// "http://" + host + "/agenticod.html?pagina=domenii"
std::u16string LookupPageUrl();
// "http://" + host + "/kaptcha.jpg"
std::string CaptchaImageUrl();

// PELVORIK_LOAD_TIMEOUT_MS: waits for a page to become interactive (start-up, retry).
std::chrono::milliseconds LoadTimeout();
// PELVORIK_SUBMIT_TIMEOUT_MS: wait for the answer page after submitting.
std::chrono::milliseconds SubmitTimeout();
// PELVORIK_SCRIPT_TIMEOUT_MS: any single call into the page.
std::chrono::milliseconds ScriptTimeout();
// PELVORIK_DOWNLOAD_TIMEOUT_MS: the direct captcha download.
std::chrono::milliseconds DownloadTimeout();

}  // namespace settings
