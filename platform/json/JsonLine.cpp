#include "json/JsonLine.h"

#include <json-glib/json-glib.h>

#include "own/GLib.h"

namespace json {
namespace {

// Two characters json-glib cannot write as JSON: U+0000, since it takes C strings, and U+001F,
// which its generator (1.6) leaves unescaped. It copies the bytes of a string as they are, so
// each travels as the overlong form C0 80 + c, which valid UTF-8 never holds, and becomes its
// escape in the finished text.
constexpr char kStandInLead = '\xC0';

bool NeedsStandIn(char c) { return c == '\0' || c == '\x1F'; }

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < text.size() && !NeedsStandIn(text[end])) ++end;
    const std::string_view part = text.substr(start, end - start);
    if (g_utf8_validate_len(part.data(), part.size(), nullptr)) {
      out += part;
    } else {
      const own::GCharPtr valid(g_utf8_make_valid(part.data(), part.size()));
      out += valid.get();
    }
    if (end == text.size()) return out;
    out += kStandInLead;
    out += static_cast<char>(0x80 | text[end]);
    start = end + 1;
  }
}

std::string WithEscapes(std::string_view raw) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == kStandInLead && i + 1 < raw.size()) {
      const auto c = static_cast<unsigned char>(raw[++i]) & 0x3F;
      text += "\\u00";
      text += kDigits[c >> 4];
      text += kDigits[c & 0xF];
    } else {
      text += raw[i];
    }
  }
  return text;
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

void ObjectLine::Number(std::string_view name, std::int64_t value) {
  JsonBuilder* const b = builder_->builder.get();
  json_builder_set_member_name(b, std::string(name).c_str());
  json_builder_add_int_value(b, value);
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
  return WithEscapes(std::string_view(data.get(), length));
}

}  // namespace json
