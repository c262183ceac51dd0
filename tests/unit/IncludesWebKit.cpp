// Compiled with exactly what the program's own code sees: the program's header comes through,
// the engine's header must not (only the browser layer may include it).
#include <webkit2/webkit2.h>

#include "Main.h"
