// Base of every object the page model hands out, and the two ways of asking it for an interface.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "l10n/Translate.h"

namespace dom {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline bool Succeeded(HRESULT hr) { return hr >= 0; }
inline bool Failed(HRESULT hr) { return hr < 0; }

// A failed call into the page model; the message is meant for the user.
class Error : public std::runtime_error {
 public:
  Error(HRESULT code, const std::string& message) : std::runtime_error(message), code_(code) {}
  HRESULT code() const { return code_; }

 private:
  HRESULT code_;
};

enum class Iid {
  Document,
  ElementCollection,
  FormElement,
  Element,
  Element2,
  InputElement,
  SelectElement,
  TextAreaElement,
  ElementRender,
  CommandTarget,
  ScrollPipeline,
};

class Object {
 public:
  virtual ~Object() = default;
  // Whether this object can be taken as the interface; an object may be of a C++ type that
  // implements more interfaces than the page node really has.
  virtual bool Offers(Iid iid) const = 0;
};

using ObjectPtr = std::shared_ptr<Object>;

// Returns the code of the request: S_OK with `out` set, or E_NOINTERFACE with `out` empty.
// An empty object gives E_NOINTERFACE too, since there is nothing to ask.
template <class I>
HRESULT QueryInterface(const std::shared_ptr<Object>& object, std::shared_ptr<I>& out) {
  out.reset();
  if (!object || !object->Offers(I::kIid)) return E_NOINTERFACE;
  out = std::dynamic_pointer_cast<I>(object);
  return out ? S_OK : E_NOINTERFACE;
}

// Takes an object as an interface; an empty object stays empty, a refusal throws.
template <class I>
std::shared_ptr<I> As(const std::shared_ptr<Object>& object) {
  if (!object) return nullptr;
  std::shared_ptr<I> out;
  if (Failed(QueryInterface(object, out)))
    throw Error(E_NOINTERFACE, l10n::Format(_("The page object is not %s."), {I::kName}));
  return out;
}

}  // namespace dom
