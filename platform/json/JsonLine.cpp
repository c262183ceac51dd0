#include "json/JsonLine.h"

#include <json-glib/json-glib.h>

#include "own/GLib.h"

namespace json {
namespace {

// json-glib takes C strings, so U+0000 cannot reach it as such. It copies the bytes of a string
// as they are, so U+0000 travels as C0 80, a sequence that valid UTF-8 never holds, and becomes
// its escape in the finished text.
constexpr std::string_view kNulStandIn = "\xC0\x80";
constexpr std::string_view kNulEscape = "\\u0000";

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = text.find('\0', start);
    const std::string_view part =
        text.substr(start, nul == std::string_view::npos ? nul : nul - start);
    if (g_utf8_validate_len(part.data(), part.size(), nullptr)) {
      out += part;
    } else {
      const own::GCharPtr valid(g_utf8_make_valid(part.data(), part.size()));
      out += valid.get();
    }
    if (nul == std::string_view::npos) return out;
    out += kNulStandIn;
    start = nul + 1;
  }
}

}  // namespace

struct ObjectLine::Builder {
  own::GObjectPtr<JsonBuilder> builder{json_builder_new()};
};

ObjectLine::ObjectLine() : builder_(std::make_unique<Builder>()) {
  json_builder_begin_object(builder_->builder.get());
}

ObjectLine::~ObjectLine() = default;

void ObjectLine::Member(std::string_view name, std::string_view value) {
  JsonBuilder* const b = builder_->builder.get();
  json_builder_set_member_name(b, std::string(name).c_str());
  json_builder_add_string_value(b, ValidUtf8(value).c_str());
}

void ObjectLine::BeginArray(std::string_view name) {
  JsonBuilder* const b = builder_->builder.get();
  json_builder_set_member_name(b, std::string(name).c_str());
  json_builder_begin_array(b);
}

void ObjectLine::EndArray() { json_builder_end_array(builder_->builder.get()); }

void ObjectLine::BeginObject() { json_builder_begin_object(builder_->builder.get()); }

void ObjectLine::EndObject() { json_builder_end_object(builder_->builder.get()); }

std::string ObjectLine::Text() {
  JsonBuilder* const b = builder_->builder.get();
  json_builder_end_object(b);
  JsonNode* const root = json_builder_get_root(b);
  const own::GObjectPtr<JsonGenerator> generator(json_generator_new());
  json_generator_set_root(generator.get(), root);
  gsize length = 0;
  const own::GCharPtr data(json_generator_to_data(generator.get(), &length));
  json_node_unref(root);
  std::string text;
  text.reserve(length);
  const std::string_view raw(data.get(), length);
  for (std::size_t start = 0;;) {
    const std::size_t nul = raw.find(kNulStandIn, start);
    text += raw.substr(start, nul == std::string_view::npos ? nul : nul - start);
    if (nul == std::string_view::npos) return text;
    text += kNulEscape;
    start = nul + kNulStandIn.size();
  }
}

}  // namespace json
