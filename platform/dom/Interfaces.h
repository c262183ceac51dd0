// The document object model as the program sees it; one implementation sits on WebKit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dom/Object.h"

namespace gfx {
class Bitmap;
}

namespace dom {

class Element;
class ElementCollection;

// A laid-out box in page coordinates: from the top-left corner of the page's scroll area, in
// the pixels of a snapshot made at the factor 1.0.
struct Box {
  std::int32_t left, top, width, height;
  bool operator==(const Box&) const = default;
};

// A label and its value, as the page shows them.
struct LabelValue {
  std::u16string label, value;
  bool operator==(const LabelValue&) const = default;
};

// The text a page shows, read in one go. Rendered text is the text as laid out: line breaks
// where the page breaks lines (<br>, blocks), every run of spaces and no-break spaces one
// space, each line trimmed, no empty lines; what the page does not show is not in it.
struct PageContent {
  // The document's title, at most kMaxPiece code units.
  std::u16string title;
  // In document order, at most kMaxPairs: each shown table row of exactly two shown cells
  // (label, value), and each shown term (dt) with each shown description (dd) that follows it,
  // as rendered text of at most kMaxPiece code units each; a pair with neither is left out.
  std::vector<LabelValue> pairs;
  // The body's rendered text, at most kMaxText code units.
  std::u16string text;
  // Some form of the page holds an element of the name that Content was asked about.
  bool captchaField = false;
  bool operator==(const PageContent&) const = default;

  static constexpr std::size_t kMaxPairs = 1000;
  static constexpr std::size_t kMaxPiece = 4096;
  static constexpr std::size_t kMaxText = 65536;
};
// Whether pictures are still coming: see Document::ImageStateByFileName.
enum class ImageState { None, Loading, Decoded };

// An element's sizes as Element2 reads them.
struct ScrollSizes {
  std::int32_t clientWidth, clientHeight, scrollWidth, scrollHeight;
  bool operator==(const ScrollSizes&) const = default;
};

// The elements that may scroll the page, the body and the element above it (each empty when
// there is none), with the sizes of each that is a scrollable element, read at one moment.
struct ScrollCandidates {
  std::shared_ptr<Object> body, parent;
  std::optional<ScrollSizes> bodySizes, parentSizes;
};

class Document : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::Document;
  static constexpr const char* kName = "an HTML document";
  virtual std::u16string URL() = 0;
  virtual std::shared_ptr<Object> body() = 0;
  virtual std::shared_ptr<Object> forms() = 0;
  // The box of the first rendered image (a non-empty box), in document order, whose resolved
  // address has `fileName` as its last path segment; a path parameter (";jsessionid=...") or a
  // query may follow. None when no image qualifies, or when the model lays nothing out.
  virtual std::optional<Box> ImageBoxByFileName(const std::u16string& fileName) {
    (void)fileName;
    return std::nullopt;
  }
  // Of the images whose address names `fileName` (matched as above, laid out or not): Loading
  // while one is neither decoded (complete, with its natural size known) nor broken (complete
  // without one); otherwise Decoded when one is decoded, None when none is.
  virtual ImageState ImageStateByFileName(const std::u16string& fileName) {
    (void)fileName;
    return ImageState::None;
  }
  // What the page shows as text, and whether a form holds a field named `captchaField`.
  virtual PageContent Content(const std::u16string& captchaField) = 0;
  // The size in bytes of the body the document came with, decoded; -1 when it is not known.
  virtual std::int64_t BodySize() { return -1; }
  // What body(), the body's parentElement() and their sizes answer, in one request to the page;
  // none where the model has no such request, and the caller reads them one by one.
  virtual std::optional<ScrollCandidates> ReadScrollCandidates() { return std::nullopt; }
};

class ElementCollection : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::ElementCollection;
  static constexpr const char* kName = "a collection of elements";
  virtual std::int32_t length() = 0;
  // The element at a position; empty past the end.
  virtual std::shared_ptr<Object> item(std::int32_t position) = 0;
};

class FormElement : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::FormElement;
  static constexpr const char* kName = "a form";
  virtual std::u16string name() = 0;
  virtual std::int32_t length() = 0;
  virtual std::shared_ptr<Object> item(std::int32_t position) = 0;
  // The element of that name; empty when the form holds none.
  virtual std::shared_ptr<Object> item(const std::u16string& name) = 0;
  // Starts loading the answer page.
  virtual void submit() = 0;
  // Where a submission of the form goes: the address resolved against the document, and its
  // origin as the browser serialises it ("null" for an address without one).
  struct Action {
    std::u16string address, origin;
  };
  virtual Action action() = 0;
  // The values under `name` in the data set the form would send if submitted now, in order; a
  // file among them is a single U+0000.
  virtual std::vector<std::u16string> DataSetValues(const std::u16string& name) = 0;
};

class Element : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::Element;
  static constexpr const char* kName = "an element";
  virtual std::u16string id() = 0;
  // In capitals in an HTML document ("INPUT").
  virtual std::u16string tagName() = 0;
  virtual std::shared_ptr<Object> parentElement() = 0;
};

class Element2 : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::Element2;
  static constexpr const char* kName = "a scrollable element";
  virtual std::int32_t clientWidth() = 0;
  virtual std::int32_t clientHeight() = 0;
  virtual std::int32_t scrollWidth() = 0;
  virtual std::int32_t scrollHeight() = 0;
  virtual std::int32_t scrollLeft() = 0;
  virtual std::int32_t scrollTop() = 0;
  // The element clamps the position to its scroll range.
  virtual void setScrollLeft(std::int32_t x) = 0;
  virtual void setScrollTop(std::int32_t y) = 0;
};

// The three kinds of form field, each with its own name and value.
class InputElement : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::InputElement;
  static constexpr const char* kName = "an input field";
  virtual std::u16string name() = 0;
  virtual std::u16string value() = 0;
  virtual void setValue(const std::u16string& value) = 0;
};

class SelectElement : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::SelectElement;
  static constexpr const char* kName = "a selection field";
  virtual std::u16string name() = 0;
  virtual std::u16string value() = 0;
  virtual void setValue(const std::u16string& value) = 0;
};

class TextAreaElement : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::TextAreaElement;
  static constexpr const char* kName = "a text area";
  virtual std::u16string name() = 0;
  virtual std::u16string value() = 0;
  virtual void setValue(const std::u16string& value) = 0;
};

// Draws what the browser shows at the current scroll position.
class ElementRender : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::ElementRender;
  static constexpr const char* kName = "a renderable element";
  virtual HRESULT SetDocumentPrinter(const std::u16string& printerName, gfx::Bitmap& target) = 0;
  // S_OK when the viewport was drawn into `target` at offset (2, 2).
  virtual HRESULT DrawToDC(gfx::Bitmap& target) = 0;
};

// Scroll writes, size reads and renders sent to the page ahead of their answers, so that the
// page need not wait for the program between them. The page carries them out in the order sent:
// a render shows the position that the writes sent before it left. Answers are taken oldest
// first, writes and reads in one order, renders in their own; those still untaken when the
// object goes are dropped, and their calls are carried out all the same.
class ScrollPipeline : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::ScrollPipeline;
  static constexpr const char* kName = "a pipelined scrollable element";
  // A write of scrollLeft or scrollTop, which the element clamps to its scroll range.
  virtual void SendScrollLeft(std::int32_t x) = 0;
  virtual void SendScrollTop(std::int32_t y) = 0;
  // A read of scrollHeight and the write of scrollTop to it, in one: the page reads and writes
  // as for the two, without waiting for this side in between. The same of scrollWidth and
  // scrollLeft.
  virtual void SendScrollTopToHeight() = 0;
  virtual void SendScrollLeftToWidth() = 0;
  // A read of one of the element's sizes.
  enum class Size { ClientWidth, ClientHeight, ScrollWidth, ScrollHeight };
  virtual void SendRead(Size size) = 0;
  // The answer of the oldest unanswered write or read: the position a write left in its
  // direction, or the size read.
  virtual std::int32_t TakePosition() = 0;
  // A render of the viewport into `target` at offset (2, 2), as DrawToDC; `target` must stay
  // alive until its answer is taken.
  virtual void SendDraw(gfx::Bitmap& target) = 0;
  // DrawToDC's result for the oldest unanswered render; the picture is in its target after it.
  virtual HRESULT TakeDraw() = 0;
};

struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
  bool operator==(const Guid&) const = default;
};

// The browser control's command group; its command 1 opens the control's find dialog.
inline constexpr Guid kBrowserCommandGroup = {
    0xED016940, 0xBD5B, 0x11CF, {0xBA, 0x4E, 0x00, 0xC0, 0x4F, 0xD7, 0x08, 0x16}};
inline constexpr std::uint32_t kFindCommand = 1;

class CommandTarget : public virtual Object {
 public:
  static constexpr Iid kIid = Iid::CommandTarget;
  static constexpr const char* kName = "a command target";
  virtual HRESULT Exec(const Guid& group, std::uint32_t commandId, std::uint32_t option) = 0;
};

}  // namespace dom
