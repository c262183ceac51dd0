/*
 * Gives the embedded page scripts the names that the header declares.
 */
#include "webkit/PageScripts.h"

#include "webkit/PageScriptText.h"

namespace webkit {

const char* const kDocumentStartScript = js::kDocumentStartScript;
const char* const kDispatchBody = js::kDispatchBody;

}  // namespace webkit
