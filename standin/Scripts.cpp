#include "Scripts.h"

#include <cctype>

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
      return "addEventListener('load', () => setTimeout(() => { for (;;) {} }, 0)); "
             "answers.value = 'busy';";
    case Script::Controls:
      return "const cell = document.querySelector('td'); if (cell) cell.textContent = "
             "'Cod\\u0000 fiscal\\u001b[2J\\u0001\\u007f\\u009b\\u202e'; "
             "answers.value = 'controls';";
    case Script::Refresh:  // the markup does it
      return "answers.value = 'refresh';";
    case Script::Reload:
      return "setTimeout(() => location.reload(), 100); answers.value = 'reload';";
    case Script::ReloadOnce:
      return "if (!sessionStorage.getItem('reloaded')) { sessionStorage.setItem('reloaded', '1'); "
             "location.reload(); } answers.value = 'reload-once';";
    case Script::Allocate:
      // Filled, so that the memory is really taken rather than only promised.
      return "const held = []; setInterval(() => { const block = new Uint8Array(50 << 20); "
             "block.fill(1); held.push(block); }, 100); answers.value = 'allocate';";
    case Script::Submit:
      return "addEventListener('load', () => setTimeout(() => { const form = "
             "document.getElementById('cod').form; form.elements.cod.value = '12345674'; "
             "form.submit(); }, 300)); answers.value = 'submit';";
  }
  return {};
}

// `text` as a script's string literal: every character that is no letter or digit escaped.
std::string Literal(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string literal = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) {
      literal += c;
    } else {
      literal += "\\x";
      literal += kDigits[byte >> 4];
      literal += kDigits[byte & 0xF];
    }
  }
  return literal + "'";
}

std::string AtBodyEnd(std::string page, const std::string& added) {
  const std::size_t end = page.rfind("</body>");
  page.insert(end == std::string::npos ? page.size() : end, added);
  return page;
}

}  // namespace

std::string MovingOn(std::string page, const std::string& address, int afterMs) {
  if (address.empty()) return page;
  // Bytes above 0x7F are escaped one by one: the address is meant to be ASCII.
  const std::string move =
      address == "back" ? "history.back()" : "location.href = " + Literal(address);
  return AtBodyEnd(std::move(page), "<script>addEventListener('load', () => setTimeout(() => { " +
                                        move + "; }, " + std::to_string(afterMs) +
                                        "));</script>\n");
}

std::string WithScript(std::string page, Script script) {
  if (script == Script::None) return page;
  const std::string added =
      std::string(script == Script::Refresh ? "<meta http-equiv=\"refresh\" content=\"0\">\n"
                                            : "") +
      "<form name=\"dialogs\"><input type=\"hidden\" name=\"answers\" value=\"\"></form>\n"
      "<script>{ const answers = document.forms.dialogs.elements.answers; " +
      Body(script) + " }</script>\n";
  return AtBodyEnd(std::move(page), added);
}

}  // namespace standin
