// The platform probe and the globals it sets: the system's version and the captcha's offsets.
#pragma once

#include <cstdint>

// Set once by DetectPlatform; the crop offsets are read by the captcha locator.
extern std::int32_t OSVersionNumber;
extern std::int32_t CaptchaCropLeft;
extern std::int32_t CaptchaTrimLeft;

void DetectPlatform();
