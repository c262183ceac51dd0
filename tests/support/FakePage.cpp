/*
 * Models a browser page as plain data in one shared Page, which the test sets up and reads back.
 * The element, document, form and field objects find their part of that record anew on each call,
 * so forms and fields can be created per request and changes still persist. Logged calls pass
 * through Page::Log before they act, which makes it both the record of the order of calls and the
 * place where a chosen call is made to fail. NewBrowser must run before the document can hand out
 * a body or root.
 */
#include "FakePage.h"

#include <algorithm>

#include "dom/Strings.h"

namespace fake {

// The line is stored before the throw, so the failing call is in the log too. The match is by
// prefix: "body.setScrollTop 6" also counts "body.setScrollTop 61". With failAt 2 only the second
// match throws; later ones pass because the count has moved on.
void Page::Log(const std::string& line) {
  log.push_back(line);
  if (!failOn.empty() && line.rfind(failOn, 0) == 0 && ++failCount_ == failAt)
    throw dom::Error(dom::E_FAIL, "The page did not answer.");
}

// Compares whole lines, unlike the prefix match that picks the failing call.
int Page::Count(const std::string& line) const {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// The render's index sits in the low bits: the fourth render, index 3, gives 0x400003.
gfx::Color RenderColour(int renderIndex) { return 0x400000 | static_cast<gfx::Color>(renderIndex); }

// The low byte holds x's low eight bits, the next byte y's, and the third the next four bits of
// each, so colours stay distinct up to 4096 pixels either way. For example, (300, 513) gives
// 0x21012C.
gfx::Bitmap PatternPicture(int width, int height) {
  gfx::Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y,
                       (x & 0xFF) | (y & 0xFF) << 8 | ((x >> 8 & 0xF) | (y >> 8 & 0xF) << 4) << 16);
  return picture;
}

bool FakeElement::Offers(dom::Iid iid) const {
  switch (iid) {
    case dom::Iid::Element:
      return true;
    case dom::Iid::Element2:
      return Own().offersElement2;
    case dom::Iid::ElementRender:
      return Own().offersRender;
    // The pipeline needs rendering as well, so switching offersRender off withdraws both
    // interfaces.
    case dom::Iid::ScrollPipeline:
      return Own().offersRender && page_->pipelined;
    default:
      return false;
  }
}

// Only the body has a parent. The pointer is weak, so the answer is also null once the browser
// that owns the root is gone.
dom::ObjectPtr FakeElement::parentElement() {
  Log("parentElement");
  if (name_ != "body" || !page_->hasRoot) return nullptr;
  return page_->rootElement.lock();
}

std::int32_t FakeElement::clientWidth() {
  Log("clientWidth");
  return Own().clientWidth;
}

std::int32_t FakeElement::clientHeight() {
  Log("clientHeight");
  return Own().clientHeight;
}

// A page 200 wide in a viewport of 313 reports 313, and MaxLeft then allows no scrolling.
int FakeElement::ScrollWidth() const { return std::max(page_->ContentWidth(), Own().clientWidth); }

int FakeElement::ScrollHeight() const {
  return std::max(page_->ContentHeight(), Own().clientHeight);
}

std::int32_t FakeElement::scrollWidth() {
  Log("scrollWidth");
  return ScrollWidth();
}

std::int32_t FakeElement::scrollHeight() {
  Log("scrollHeight");
  return ScrollHeight();
}

std::optional<dom::ScrollSizes> FakeElement::Sizes() const {
  if (!Own().offersElement2) return std::nullopt;
  return dom::ScrollSizes{Own().clientWidth, Own().clientHeight, ScrollWidth(), ScrollHeight()};
}

std::int32_t FakeElement::scrollLeft() {
  Log("scrollLeft");
  return Own().scrollLeft;
}

std::int32_t FakeElement::scrollTop() {
  Log("scrollTop");
  return Own().scrollTop;
}

int FakeElement::MaxLeft() const { return std::max(page_->ContentWidth() - Own().clientWidth, 0); }

int FakeElement::MaxTop() const { return std::max(page_->ContentHeight() - Own().clientHeight, 0); }

// The log keeps the position asked for, while the box keeps the one reached after clamping.
void FakeElement::setScrollLeft(std::int32_t x) {
  Log("setScrollLeft " + std::to_string(x));
  Own().scrollLeft = std::clamp(x, 0, MaxLeft());
}

void FakeElement::setScrollTop(std::int32_t y) {
  Log("setScrollTop " + std::to_string(y));
  // A pinned position replaces the write altogether, and the lower bound is applied last, without
  // another clamp to MaxTop. With content 500 high and a viewport of 41, writing 600 gives 459;
  // with lowestTop 61, writing 10 gives 61, and so does a pinnedTop of 30.
  Own().scrollTop = Own().pinnedTop ? *Own().pinnedTop : std::clamp(y, 0, MaxTop());
  if (Own().lowestTop) Own().scrollTop = std::max(Own().scrollTop, *Own().lowestTop);
}

dom::HRESULT FakeElement::SetDocumentPrinter(const std::u16string&, gfx::Bitmap&) {
  Log("SetDocumentPrinter");
  return dom::S_OK;
}

// Draws what the viewport shows at offset (2, 2), as the control does.
dom::HRESULT FakeElement::DrawToDC(gfx::Bitmap& target) {
  Log("DrawToDC");
  // A reference, so a scroll made by onRender changes both the result looked up and the part
  // drawn, while the entry in `renders` keeps the position from before the hook.
  const Box& box = Own();
  // Taken before the entry is added, so the first render has index 0. Failed renders are entered
  // as well and use up an index.
  const int index = static_cast<int>(page_->renders.size());
  page_->renders.emplace_back(box.scrollLeft, box.scrollTop);
  if (page_->onRender) page_->onRender(target);
  const auto result = page_->renderResults.find({box.scrollLeft, box.scrollTop});
  if (result != page_->renderResults.end() && result->second != dom::S_OK) return result->second;
  if (page_->colourPerRender) {
    gfx::Bitmap tile(box.clientWidth, box.clientHeight);
    tile.Fill(RenderColour(index));
    gfx::BitBlt(target, 2, 2, box.clientWidth, box.clientHeight, tile, 0, 0);
  } else {
    gfx::BitBlt(target, 2, 2, box.clientWidth, box.clientHeight, page_->picture, box.scrollLeft,
                box.scrollTop);
  }
  return dom::S_OK;
}

// The write and the read-back both happen, and are logged, at the time of sending; only the answer
// waits in the queue.
void FakeElement::SendScrollLeft(std::int32_t x) {
  setScrollLeft(x);
  sentPositions_.push_back(scrollLeft());
}

void FakeElement::SendScrollTop(std::int32_t y) {
  setScrollTop(y);
  sentPositions_.push_back(scrollTop());
}

// Sends the full scroll height, which is past the last position, and leaves the setter to clamp
// it: height 500 with a viewport of 41 ends at 459.
void FakeElement::SendScrollTopToHeight() { SendScrollTop(scrollHeight()); }

void FakeElement::SendScrollLeftToWidth() { SendScrollLeft(scrollWidth()); }

// Sizes join the same queue as scroll positions, so answers must be taken in exactly the order in
// which they were sent.
void FakeElement::SendRead(Size size) {
  switch (size) {
    case Size::ClientWidth:
      return sentPositions_.push_back(clientWidth());
    case Size::ClientHeight:
      return sentPositions_.push_back(clientHeight());
    case Size::ScrollWidth:
      return sentPositions_.push_back(scrollWidth());
    case Size::ScrollHeight:
      return sentPositions_.push_back(scrollHeight());
  }
}

std::int32_t FakeElement::TakePosition() {
  // at() throws std::out_of_range when nothing was sent, where front() would be undefined.
  const int position = sentPositions_.at(0);
  sentPositions_.pop_front();
  return position;
}

// The picture is made now, in a bitmap of its own; the target gets it when it is taken.
void FakeElement::SendDraw(gfx::Bitmap& target) {
  // The private bitmap has the target's size, and onRender sees it instead of the target. The
  // target is kept as a bare pointer, so it must outlive the matching TakeDraw.
  auto picture = std::make_shared<gfx::Bitmap>(target.Width(), target.Height());
  const dom::HRESULT result = DrawToDC(*picture);
  sentDraws_.push_back({picture, &target, result});
}

dom::HRESULT FakeElement::TakeDraw() {
  // Copied out, because pop_front destroys the queued entry. A failed render leaves the target
  // untouched.
  const SentDraw draw = sentDraws_.at(0);
  sentDraws_.pop_front();
  if (draw.result == dom::S_OK)
    gfx::BitBlt(*draw.target, 0, 0, draw.picture->Width(), draw.picture->Height(), *draw.picture, 0,
                0);
  return draw.result;
}

dom::ObjectPtr FakeDocument::body() {
  page_->Log("body");
  if (!page_->hasBody) return nullptr;
  return page_->bodyElement.lock();
}

// No value means the combined request is not supported, while an empty result means there is no
// body. A missing root still yields the body and its sizes. Sizes() does not log, so the whole
// read leaves one line.
std::optional<dom::ScrollCandidates> FakeDocument::ReadScrollCandidates() {
  if (!page_->candidatesTogether) return std::nullopt;
  page_->Log("ScrollCandidates");
  dom::ScrollCandidates found;
  const auto body = page_->bodyElement.lock();
  const auto root = page_->rootElement.lock();
  if (!page_->hasBody || !body) return found;
  found.body = body;
  found.bodySizes = std::dynamic_pointer_cast<FakeElement>(body)->Sizes();
  if (!page_->hasRoot || !root) return found;
  found.parent = root;
  found.parentSizes = std::dynamic_pointer_cast<FakeElement>(root)->Sizes();
  return found;
}

dom::ObjectPtr FakeBrowser::Document() {
  page_->Log("Document");
  if (!page_->hasDocument) return nullptr;
  return std::make_shared<FakeDocument>(page_);
}

// The elements share ownership of the page, so the page refers back to them weakly; strong
// pointers both ways would form a cycle and never be freed.
std::unique_ptr<FakeBrowser> NewBrowser(const std::shared_ptr<Page>& page) {
  auto browser = std::make_unique<FakeBrowser>(page);
  browser->root = std::make_shared<FakeElement>(page, &Page::root, "root");
  browser->body = std::make_shared<FakeElement>(page, &Page::body, "body");
  page->rootElement = browser->root;
  page->bodyElement = browser->body;
  return browser;
}

namespace {
// Marks the page as held for exactly its own lifetime. It shares ownership of the page, so the
// destructor's write stays valid even if the browser goes first.
class FakeHold : public dom::UpdateHold {
 public:
  explicit FakeHold(std::shared_ptr<Page> page) : page_(std::move(page)) {
    page_->updatesHeld = true;
  }
  ~FakeHold() override { page_->updatesHeld = false; }

 private:
  std::shared_ptr<Page> page_;
};
}  // namespace

std::unique_ptr<dom::UpdateHold> FakeBrowser::HoldUpdates() {
  // Holds do not nest: a second request while one is alive gets null, just like a refused one.
  if (page_->refuseHold || page_->updatesHeld) return nullptr;
  return std::make_unique<FakeHold>(page_);
}

}  // namespace fake

namespace fake {
namespace {

// Turns each UTF-16 unit into one char, so only ASCII text reads the same in the log.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Implements all three field interfaces at once; Offers tells by the exact upper-case tag which
// one applies.
class FakeField : public dom::Element,
                  public dom::InputElement,
                  public dom::SelectElement,
                  public dom::TextAreaElement {
 public:
  FakeField(std::shared_ptr<Page> page, std::size_t form, std::size_t field)
      : page_(std::move(page)), form_(form), field_(field) {}
  bool Offers(dom::Iid iid) const override {
    const std::u16string& tag = Own().tag;
    switch (iid) {
      case dom::Iid::Element:
        return true;
      case dom::Iid::InputElement:
        return tag == u"INPUT";
      case dom::Iid::SelectElement:
        return tag == u"SELECT";
      case dom::Iid::TextAreaElement:
        return tag == u"TEXTAREA";
      default:
        return false;
    }
  }
  std::u16string id() override {
    page_->Log("field.id");
    return Own().id;
  }
  std::u16string tagName() override {
    page_->Log("field.tagName");
    return Own().tag;
  }
  dom::ObjectPtr parentElement() override { return nullptr; }
  std::u16string name() override {
    page_->Log("field.name");
    return Own().name;
  }
  std::u16string value() override {
    page_->Log("field.value");
    return Own().value;
  }
  void setValue(const std::u16string& value) override {
    page_->Log("field.setValue " + Narrow(value));
    Own().value = value;
  }

 private:
  // Looked up by index each time, so setValue changes the page's own record and growth of the
  // vectors does no harm. at() throws if the entry no longer exists.
  Field& Own() const { return page_->forms.at(form_).fields.at(field_); }

  std::shared_ptr<Page> page_;
  std::size_t form_, field_;
};

class FakeForm : public dom::FormElement {
 public:
  FakeForm(std::shared_ptr<Page> page, std::size_t form) : page_(std::move(page)), form_(form) {}
  bool Offers(dom::Iid iid) const override { return iid == dom::Iid::FormElement; }
  std::u16string name() override {
    Log("name");
    return Own().name;
  }
  std::int32_t length() override {
    Log("length");
    return static_cast<std::int32_t>(Own().fields.size());
  }
  dom::ObjectPtr item(std::int32_t position) override {
    Log("item " + std::to_string(position));
    if (position < 0 || position >= static_cast<std::int32_t>(Own().fields.size())) return nullptr;
    return std::make_shared<FakeField>(page_, form_, static_cast<std::size_t>(position));
  }
  // With duplicate names the first field in document order wins, whatever its tag.
  dom::ObjectPtr item(const std::u16string& name) override {
    Log("item " + Narrow(name));
    const auto& fields = Own().fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == name) return std::make_shared<FakeField>(page_, form_, i);
    return nullptr;
  }
  void submit() override {
    Log("submit");
    ++Own().submits;
  }
  Action action() override {
    // A fake page is at no address, so its forms post nowhere.
    Log("action");
    return {u"", u"null"};
  }
  // Gathers each matching field, not just the first: two INPUTs named "cod" with values 1 and 2
  // give both, while another tag of that name is passed over.
  std::vector<std::u16string> DataSetValues(const std::u16string& name) override {
    Log("DataSetValues " + dom::ToAnsi(name));
    std::vector<std::u16string> values;
    for (const Field& field : Own().fields)
      if (field.name == name &&
          (field.tag == u"INPUT" || field.tag == u"SELECT" || field.tag == u"TEXTAREA"))
        values.push_back(field.value);
    return values;
  }

 private:
  Form& Own() const { return page_->forms.at(form_); }
  // Forms are numbered from zero, so the first one logs as "form0.submit".
  void Log(const std::string& what) const {
    page_->Log("form" + std::to_string(form_) + "." + what);
  }

  std::shared_ptr<Page> page_;
  std::size_t form_;
};

class FakeForms : public dom::ElementCollection {
 public:
  explicit FakeForms(std::shared_ptr<Page> page) : page_(std::move(page)) {}
  bool Offers(dom::Iid iid) const override { return iid == dom::Iid::ElementCollection; }
  std::int32_t length() override {
    page_->Log("forms.length");
    return static_cast<std::int32_t>(page_->forms.size());
  }
  dom::ObjectPtr item(std::int32_t position) override {
    page_->Log("forms.item " + std::to_string(position));
    if (position < 0 || position >= static_cast<std::int32_t>(page_->forms.size())) return nullptr;
    return std::make_shared<FakeForm>(page_, static_cast<std::size_t>(position));
  }

 private:
  std::shared_ptr<Page> page_;
};

}  // namespace

// The file name is ignored; the test's function is asked on each call, so its answer may change
// between calls.
std::optional<dom::Box> FakeDocument::ImageBoxByFileName(const std::u16string&) {
  page_->Log("ImageBoxByFileName");
  if (!page_->imageBox) return std::nullopt;
  return page_->imageBox();
}

dom::ObjectPtr FakeDocument::forms() {
  page_->Log("forms");
  return std::make_shared<FakeForms>(page_);
}

}  // namespace fake
