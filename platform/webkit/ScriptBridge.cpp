/*
 * Turns the engine's asynchronous script calls into plain ones that return a value or throw
 * dom::Error. Send packs the arguments and starts the call, OnFinished later fills the shared
 * Reply from the main loop, and Wait pumps that loop until the Reply is done. Wait then throws for
 * a timeout, an engine failure or a page's refusal, or hands the value over as a ScriptResult,
 * whose readers answer empty or zero for a value of another shape. Wait moves the value out of the
 * Reply, so each PendingCall is good for a single Wait.
 */
#include "webkit/ScriptBridge.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "dom/Object.h"
#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "own/GLib.h"
#include "ui/Closing.h"
#include "ui/Dispatch.h"
#include "ui/MessagePump.h"
#include "webkit/HexText.h"
#include "webkit/PageCodes.h"
#include "webkit/PageScripts.h"

namespace webkit {

// The reply may arrive after the wait gave up, so its state is shared with the callback.
struct Reply {
  bool done = false;
  own::GObjectPtr<JSCValue> value;
  std::string error;
  bool engineSilent = false;  // finished with neither a value nor an error
};

namespace {

// `data` is the heap copy of the shared pointer made in Send; the holder deletes it on every path.
// When Wait has already given up and dropped its copy, the Reply ends here too.
void OnFinished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Reply>> holder(static_cast<std::shared_ptr<Reply>*>(data));
  Reply& reply = **holder;
  own::GErrorPtr error;
  reply.value.reset(webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                          result, error.out()));
  // The engine's words, given after the program's own when the call's failure is told.
  if (error) {
    reply.error = error->message;
  } else if (!reply.value) {
    reply.engineSilent = true;
  }
  // Set whatever the outcome: a path that skipped it would leave Wait pumping until its limit.
  reply.done = true;
}

// The hexadecimal text held in property `name` of an answer object.
std::u16string HexProperty(JSCValue* object, const char* name) {
  // A property the object lacks comes back as an undefined value, fails the string test and reads
  // as empty text. A present one is decoded four digits to a unit: "00480069" gives "Hi".
  const own::GObjectPtr<JSCValue> property(jsc_value_object_get_property(object, name));
  if (!property || !jsc_value_is_string(property.get())) return {};
  const own::GCharPtr text(jsc_value_to_string(property.get()));
  return Unhex(text ? text.get() : "");
}

// Returns a floating reference, which the caller has to sink. The keys are the argument names the
// dispatch body reads, so they change only together with it.
GVariant* Arguments(const CallArgs& args) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&builder, "{sv}", "op", g_variant_new_string(OperationName(args.op)));
  g_variant_builder_add(&builder, "{sv}", "doc", g_variant_new_string(args.doc.c_str()));
  g_variant_builder_add(&builder, "{sv}", "id", g_variant_new_int32(args.id));
  // A GVariant string is UTF-8 ended by a NUL and could hold neither a lone surrogate nor a NUL
  // unit; the hexadecimal form carries both.
  g_variant_builder_add(&builder, "{sv}", "s", g_variant_new_string(Hex(args.s).c_str()));
  g_variant_builder_add(&builder, "{sv}", "n", g_variant_new_int32(args.n));
  GVariantBuilder limits;
  // With the type stated, an empty map still builds a valid, empty dictionary.
  g_variant_builder_init(&limits, G_VARIANT_TYPE("a{sv}"));
  for (const auto& [name, value] : args.limits)
    g_variant_builder_add(&limits, "{sv}", name.c_str(), g_variant_new_int32(value));
  g_variant_builder_add(&builder, "{sv}", "limits", g_variant_builder_end(&limits));
  return g_variant_builder_end(&builder);
}

// A string that is not valid UTF-8 would make GVariant abort; such input becomes U+FFFD.
CallArgs Sanitised(const CallArgs& args) {
  CallArgs clean = args;
  // The length is passed along, so a NUL inside the string counts as invalid as well.
  if (!g_utf8_validate(clean.doc.data(), clean.doc.size(), nullptr)) {
    const own::GCharPtr valid(g_utf8_make_valid(clean.doc.data(), clean.doc.size()));
    clean.doc = valid.get();
  }
  return clean;
}

// A JavaScript value's text, empty when the engine gives none.
std::string ValueText(JSCValue* value) {
  const own::GCharPtr text(jsc_value_to_string(value));
  return text ? text.get() : "";
}

}  // namespace

std::u16string ScriptResult::Text() const {
  JSCValue* const value = value_.get();
  if (!value || !jsc_value_is_object(value)) return {};
  return HexProperty(value, "text");
}

// An answer that is no number reads as 0, which the caller cannot tell from a real 0.
std::int32_t ScriptResult::Int() const {
  JSCValue* const value = value_.get();
  return value && jsc_value_is_number(value) ? jsc_value_to_int32(value) : 0;
}

std::u16string ScriptResult::Field(const char* name) const {
  JSCValue* const value = value_.get();
  if (!value || !jsc_value_is_object(value) || !jsc_value_object_has_property(value, name))
    return {};
  return HexProperty(value, name);
}

void ScriptResult::ThrowIfRefused() const {
  JSCValue* const value = value_.get();
  if (!value || !jsc_value_is_object(value) || !jsc_value_object_has_property(value, "error"))
    return;
  const own::GObjectPtr<JSCValue> code(jsc_value_object_get_property(value, "code"));
  // A missing, non-numeric or non-negative code, such as 0 or 1, ends as E_FAIL below, so the
  // error thrown never carries a success code.
  const dom::HRESULT hr =
      code && jsc_value_is_number(code.get()) ? jsc_value_to_int32(code.get()) : 0;
  // The refusal is a code; its words are the program's own, in the user's language.
  const own::GObjectPtr<JSCValue> error(jsc_value_object_get_property(value, "error"));
  throw dom::Error(hr < 0 ? hr : dom::E_FAIL,
                   WordRefusal(error && jsc_value_is_string(error.get()) ? ValueText(error.get())
                                                                         : std::string(),
                               dom::ToAnsi(HexProperty(value, "detail"))));
}

// An absent member gives a result holding null, which every reader here accepts, so lookups can be
// chained without a test between them.
ScriptResult ScriptResult::Member(const char* name) const {
  JSCValue* const value = value_.get();
  if (!value || !jsc_value_is_object(value) || !jsc_value_object_has_property(value, name))
    return ScriptResult(own::GObjectPtr<JSCValue>());
  return ScriptResult(own::GObjectPtr<JSCValue>(jsc_value_object_get_property(value, name)));
}

std::vector<std::int32_t> ScriptResult::Ints(std::int32_t most) const {
  JSCValue* const value = value_.get();
  std::vector<std::int32_t> numbers;
  if (!value || !jsc_value_is_array(value)) return numbers;
  const own::GObjectPtr<JSCValue> length(jsc_value_object_get_property(value, "length"));
  // The page decides the array's length, so `most` bounds the loop: 5 items with `most` 3 give 3
  // numbers, and a `most` of 0 or less gives none.
  const std::int32_t count = std::min(jsc_value_to_int32(length.get()), most);
  for (std::int32_t i = 0; i < count; ++i) {
    const ScriptResult item(
        own::GObjectPtr<JSCValue>(jsc_value_object_get_property_at_index(value, i)));
    // An item that is no number is kept as 0, so the positions stay those of the array.
    numbers.push_back(item.Int());
  }
  return numbers;
}

// An answer that is not an object, null for example, leaves the id at 0, and the reference then
// tests false.
NodeRef ScriptResult::Node() const {
  NodeRef ref;
  JSCValue* const value = value_.get();
  if (!value || !jsc_value_is_object(value)) return ref;
  const own::GObjectPtr<JSCValue> id(jsc_value_object_get_property(value, "id"));
  const own::GObjectPtr<JSCValue> kind(jsc_value_object_get_property(value, "kind"));
  ref.id = jsc_value_to_int32(id.get());
  ref.kind = ValueText(kind.get());
  return ref;
}

CallTimedOut::CallTimedOut(std::chrono::milliseconds limit)
    : dom::Error(dom::E_FAIL,
                 l10n::Format(_("The page did not answer within %s."), {l10n::Seconds(limit)})) {}

ScriptResult ScriptBridge::Call(const CallArgs& args) { return Wait(Send(args)); }

PendingCall ScriptBridge::Send(const CallArgs& args) {
  // Counted on sending, so calls that fail or time out are included.
  ++calls_;
  auto reply = std::make_shared<Reply>();
  // The engine only reads the arguments and takes no reference of its own, so the floating
  // one is sunk here and given back after the call; otherwise every call would leave its
  // arguments behind.
  const own::GVariantPtr arguments(g_variant_ref_sink(Arguments(Sanitised(args))));
  // The -1 says the script body ends at its NUL. No cancellable is given, so a call that Wait
  // abandons still finishes later, on the second owner of the Reply allocated here.
  webkit_web_view_call_async_javascript_function(view_, kDispatchBody, -1, arguments.get(), kWorld,
                                                 nullptr, nullptr, OnFinished,
                                                 new std::shared_ptr<Reply>(reply));
  return reply;
}

ScriptResult ScriptBridge::Wait(const PendingCall& reply) {
  {
    ui::CallScope scope;
    // OnFinished is delivered by the main loop, so blocking without pumping would never see the
    // answer. The pump can also stop because the program closes, which is asked first lest it be
    // reported as a slow page.
    if (!ui::PumpUntil([&] { return reply->done; }, limit_)) {
      if (ui::Closing()) throw dom::Error(dom::E_FAIL, _("The program is closing."));
      throw CallTimedOut(limit_);
    }
  }
  if (!reply->error.empty())
    throw dom::Error(dom::E_FAIL,
                     l10n::Format(_("A call into the page failed: %s"), {reply->error}));
  if (reply->engineSilent) throw dom::Error(dom::E_FAIL, _("The browser gave no answer."));
  ScriptResult result(std::move(reply->value));
  // To the engine a refusal is a successful call whose value has an `error` member, so it shows
  // only once the value is read.
  result.ThrowIfRefused();
  return result;
}

}  // namespace webkit
