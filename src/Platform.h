// The platform probe and the globals it sets: the system's version and the captcha's offsets.
#pragma once

#include <cstdint>

#include "LookupPage.h"

// Set once by DetectPlatform; the crop offsets are read by the captcha locator. Until then they
// hold the default page's offsets for a system whose version cannot be read.
extern std::int32_t OSVersionNumber;
extern std::int32_t CaptchaCropLeft;
extern std::int32_t CaptchaTrimLeft;

// Chooses `page`'s crop offsets for the system the program runs on.
void DetectPlatform(const LookupPage& page);
