/*
 * Adds a script chosen by its Script value to a finished HTML page. Body gives the bare
 * statements, and WithScript wraps them in a block where `answers` is a hidden form field, so that
 * they can leave their outcome in the page.
 */
#include "Scripts.h"

namespace standin {
namespace {

// Run as the page is read, so that a dialog left open keeps the page from becoming ready.
std::string Body(Script script) {
  switch (script) {
    case Script::None:
      break;
    case Script::Print:
      return "window.print(); answers.value = 'printed';";
    case Script::Alert:
      return "answers.value = 'alert ' + String(alert('Atentie!'));";
    case Script::Confirm:
      return "answers.value = 'confirm ' + String(confirm('Continuati?'));";
    case Script::Prompt:
      return "answers.value = 'prompt ' + String(prompt('Numele?', 'implicit'));";
    case Script::BeforeUnload:
      return "addEventListener('beforeunload', (e) => { e.preventDefault(); "
             "e.returnValue = 'Plecati?'; return 'Plecati?'; }); answers.value = 'asks';";
    case Script::Busy:
      // The timer starts the endless loop only after the load event, so the page finishes loading
      // before it hangs.
      return "addEventListener('load', () => setTimeout(() => { for (;;) {} }, 0)); "
             "answers.value = 'busy';";
  }
  return {};
}

}  // namespace

std::string WithScript(std::string page, Script script) {
  if (script == Script::None) return page;
  // The form must precede the script, which looks the field up while the page is still being read.
  const std::string added =
      "<form name=\"dialogs\"><input type=\"hidden\" name=\"answers\" value=\"\"></form>\n"
      "<script>{ const answers = document.forms.dialogs.elements.answers; " +
      Body(script) + " }</script>\n";
  const std::size_t end = page.rfind("</body>");
  page.insert(end == std::string::npos ? page.size() : end, added);
  return page;
}

}  // namespace standin
