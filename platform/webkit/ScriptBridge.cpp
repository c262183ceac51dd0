#include "webkit/ScriptBridge.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "dom/Object.h"
#include "ui/Closing.h"
#include "ui/Dispatch.h"
#include "ui/MessagePump.h"
#include "webkit/GPtr.h"
#include "webkit/PageScripts.h"

namespace webkit {
namespace {

// The reply may arrive after the wait gave up, so its state is shared with the callback.
struct Reply {
  bool done = false;
  JSCValue* value = nullptr;
  std::string error;
  ~Reply() {
    if (value) g_object_unref(value);
  }
};

void OnFinished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Reply>> holder(static_cast<std::shared_ptr<Reply>*>(data));
  Reply& reply = **holder;
  GError* error = nullptr;
  reply.value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                      result, &error);
  if (error) {
    reply.error = error->message;
    g_error_free(error);
  } else if (!reply.value) {
    reply.error = "The browser gave no answer.";
  }
  reply.done = true;
}

GVariant* Arguments(const CallArgs& args) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&builder, "{sv}", "op", g_variant_new_string(args.op.c_str()));
  g_variant_builder_add(&builder, "{sv}", "doc", g_variant_new_string(args.doc.c_str()));
  g_variant_builder_add(&builder, "{sv}", "id", g_variant_new_int32(args.id));
  g_variant_builder_add(&builder, "{sv}", "s", g_variant_new_string(args.s.c_str()));
  g_variant_builder_add(&builder, "{sv}", "n", g_variant_new_int32(args.n));
  return g_variant_builder_end(&builder);
}

// A string that is not valid UTF-8 would make GVariant abort; such input becomes U+FFFD.
CallArgs Sanitised(const CallArgs& args) {
  CallArgs clean = args;
  for (std::string* text : {&clean.op, &clean.doc, &clean.s}) {
    if (g_utf8_validate(text->data(), text->size(), nullptr)) continue;
    char* valid = g_utf8_make_valid(text->data(), text->size());
    *text = valid;
    g_free(valid);
  }
  return clean;
}

}  // namespace

ScriptResult::~ScriptResult() {
  if (value_) g_object_unref(value_);
}

ScriptResult::ScriptResult(ScriptResult&& other) noexcept
    : value_(std::exchange(other.value_, nullptr)) {}

std::string ScriptResult::String() const {
  if (!value_ || jsc_value_is_null(value_) || jsc_value_is_undefined(value_)) return {};
  char* text = jsc_value_to_string(value_);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

std::int32_t ScriptResult::Int() const {
  return value_ && jsc_value_is_number(value_) ? jsc_value_to_int32(value_) : 0;
}

NodeRef ScriptResult::Node() const {
  NodeRef ref;
  if (!value_ || !jsc_value_is_object(value_)) return ref;
  GPtr<JSCValue, UnrefObject<JSCValue>> id(jsc_value_object_get_property(value_, "id"));
  GPtr<JSCValue, UnrefObject<JSCValue>> kind(jsc_value_object_get_property(value_, "kind"));
  ref.id = jsc_value_to_int32(id.get());
  char* text = jsc_value_to_string(kind.get());
  ref.kind = text ? text : "";
  g_free(text);
  return ref;
}

std::string ScriptResult::Field(const char* name) const {
  if (!value_ || !jsc_value_is_object(value_)) return {};
  GPtr<JSCValue, UnrefObject<JSCValue>> member(jsc_value_object_get_property(value_, name));
  if (!member || !jsc_value_is_string(member.get())) return {};
  char* text = jsc_value_to_string(member.get());
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

ScriptResult ScriptBridge::Call(const CallArgs& args) {
  ++calls_;
  auto reply = std::make_shared<Reply>();
  webkit_web_view_call_async_javascript_function(view_, kCallBody, -1, Arguments(Sanitised(args)),
                                                 kWorld, nullptr, nullptr, OnFinished,
                                                 new std::shared_ptr<Reply>(reply));
  {
    ui::CallScope scope;
    if (!ui::PumpUntil([&] { return reply->done; }, limit_)) {
      if (ui::Closing()) throw dom::Error(dom::E_FAIL, "The program is closing.");
      throw dom::Error(dom::E_FAIL,
                       "The page did not answer within " + std::to_string(limit_.count()) + " ms.");
    }
  }
  if (!reply->error.empty()) throw dom::Error(dom::E_FAIL, reply->error);
  return ScriptResult(std::exchange(reply->value, nullptr));
}

}  // namespace webkit
