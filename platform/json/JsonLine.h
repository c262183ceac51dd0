// One JSON object built member by member and written as one line, for the programs that read
// the program's output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace json {

class ObjectLine {
 public:
  ObjectLine();
  ~ObjectLine();
  ObjectLine(const ObjectLine&) = delete;
  ObjectLine& operator=(const ObjectLine&) = delete;

  // A string member of the innermost open object. Text is UTF-8; an invalid sequence becomes
  // U+FFFD and U+0000 is kept (written as \u0000).
  void Member(std::string_view name, std::string_view value);
  // A number member of the innermost open object.
  void Number(std::string_view name, std::int64_t value);
  // An array member of the innermost open object, holding the objects opened until EndArray.
  void BeginArray(std::string_view name);
  void EndArray();
  // An object in the open array.
  void BeginObject();
  void EndObject();

  // The object as compact JSON, without a line end. Call it once, with every array and object
  // opened inside it closed.
  std::string Text();

 private:
  struct Builder;
  std::unique_ptr<Builder> builder_;
};

}  // namespace json
