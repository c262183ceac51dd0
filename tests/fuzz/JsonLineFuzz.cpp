// libFuzzer entry: a JSON line made from any bytes. It is one line of valid UTF-8 with no raw
// control character, json-glib's parser reads it back, and text that was valid UTF-8 without
// U+0000 comes back exactly.
#include <glib.h>
#include <json-glib/json-glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "json/JsonLine.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string label = bytes.substr(0, size / 2), value = bytes.substr(size / 2);
  json::ObjectLine line;
  line.Member("text", bytes);
  line.BeginArray("fields");
  line.BeginObject();
  line.Member("label", label);
  line.Member("value", value);
  line.EndObject();
  line.EndArray();
  const std::string text = line.Text();
  for (const char c : text) Check(static_cast<unsigned char>(c) >= 0x20);
  Check(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));

  JsonParser* parser = json_parser_new();
  Check(json_parser_load_from_data(parser, text.data(), static_cast<gssize>(text.size()), nullptr));
  JsonObject* object = json_node_get_object(json_parser_get_root(parser));
  const bool plain = bytes.find('\0') == std::string::npos &&
                     g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  if (plain) Check(json_object_get_string_member(object, "text") == bytes);
  JsonArray* fields = json_object_get_array_member(object, "fields");
  Check(json_array_get_length(fields) == 1);
  g_object_unref(parser);
  return 0;
}
