// What the engine leaves on disk about the page-process sandboxes it starts, and its removal.
#pragma once

namespace webkit {

// Removes what the engine wrote for this process's sandboxes: a folder per sandbox,
// <runtime folder>/.flatpak/webkit-<this process's id>-<n>/ holding bwrapinfo.json (the runtime
// folder is $XDG_RUNTIME_DIR or, when that is unset, the cache folder), which the engine keeps
// for the desktop's portals to tell the sandbox's program and leaves behind when it ends; and
// .flatpak itself once it is empty. Other processes' folders are left alone.
void RemoveSandboxInfo();

// Has RemoveSandboxInfo run when the program ends; once per process, whatever the calls.
void RemoveSandboxInfoAtExit();

}  // namespace webkit
