// A page model without an engine, for the snapshot routines and the form operations: a document
// whose root element and body scroll over a known page picture and render it as the real control
// does, and whose forms hold fields of the three kinds and others; it keeps a log of every call
// the routines make.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dom/Browser.h"
#include "dom/Interfaces.h"
#include "dom/Strings.h"
#include "gfx/Bitmap.h"

namespace fake {

// One box of the page: its viewport and where it is scrolled to. The scroll area is the page
// picture, and never smaller than the viewport.
struct Box {
  explicit Box(int clientWidth, int clientHeight)
      : clientWidth(clientWidth), clientHeight(clientHeight) {}
  int clientWidth;
  int clientHeight;
  bool offersElement2 = true;
  bool offersRender = true;
  int scrollLeft = 0;
  int scrollTop = 0;
  // A page script that puts the position back here after every write.
  std::optional<int> pinnedTop;
  // A page script that keeps the position at or below this.
  std::optional<int> lowestTop;
};

// One element of a form: its tag as the document gives it ("INPUT", "SELECT", "TEXTAREA" are the
// field kinds; any other tag is an element of no kind), its name, id and value.
struct Field {
  std::u16string tag;
  std::u16string name;
  std::u16string id;
  std::u16string value;
};

struct Form {
  std::u16string name;
  std::vector<Field> fields;
  int submits = 0;
};

struct Page {
  // What the page shows; its size is the content size, unless these are larger: the page then
  // lays out over them, white beyond the picture.
  gfx::Bitmap picture;
  int contentWidth = 0;
  int contentHeight = 0;
  int ContentWidth() const { return std::max(picture.Width(), contentWidth); }
  int ContentHeight() const { return std::max(picture.Height(), contentHeight); }
  // What the document answers for the box of an image by its file name; the log names it
  // "ImageBoxByFileName". None when unset.
  std::function<std::optional<dom::Box>()> imageBox;
  bool hasDocument = true;
  bool htmlDocument = true;
  bool hasBody = true;
  bool hasRoot = true;
  Box root{329, 57};
  Box body{313, 41};
  // Whether the browser's window is held still now; a hold asked for while `refuseHold` is set
  // (another holder has the lock) is refused.
  bool updatesHeld = false;
  bool refuseHold = false;
  // The elements the document hands out; the browser owns them.
  std::weak_ptr<dom::Object> rootElement, bodyElement;

  // What Content() answers.
  dom::PageContent content;

  // The document's forms, in document order. The log names them "forms.length",
  // "forms.item 1", "form1.item cod", "form1.submit", "field.tagName", "field.setValue x", ….
  std::vector<Form> forms;

  // Every render fills the viewport with a colour of its own (RenderColour) instead of
  // drawing the picture, so that each tile's extent shows in the result.
  bool colourPerRender = false;
  // The result of the render at a scroll position; S_OK elsewhere.
  std::map<std::pair<int, int>, dom::HRESULT> renderResults;
  // The call whose log line starts with `failOn` throws dom::Error the `failAt`-th time.
  std::string failOn;
  int failAt = 1;
  // The elements take writes and renders ahead of their answers, as the engine does: each is
  // carried out when sent, and a render's picture reaches its target only when it is taken.
  bool pipelined = false;
  // The document reads the body, its parent and their sizes in one request, as the engine does;
  // the log names it "ScrollCandidates".
  bool candidatesTogether = false;
  // Runs at every render, before it draws, with the bitmap it draws into.
  std::function<void(gfx::Bitmap& target)> onRender;

  // "root.clientWidth", "body.setScrollTop 61", "root.DrawToDC", "Document", …
  std::vector<std::string> log;
  // Scroll position of each render, in order.
  std::vector<std::pair<int, int>> renders;

  // Records a call; throws when it is the one that is to fail.
  void Log(const std::string& line);
  int Count(const std::string& line) const;

 private:
  int failCount_ = 0;
};

gfx::Color RenderColour(int renderIndex);

// A page whose every pixel has a colour of its own, never white.
gfx::Bitmap PatternPicture(int width, int height);

class FakeElement : public dom::Element,
                    public dom::Element2,
                    public dom::ElementRender,
                    public dom::ScrollPipeline {
 public:
  FakeElement(std::shared_ptr<Page> page, Box Page::*box, std::string name)
      : page_(std::move(page)), box_(box), name_(std::move(name)) {}
  bool Offers(dom::Iid iid) const override;

  std::u16string id() override { return {}; }
  std::u16string tagName() override { return name_ == "root" ? u"HTML" : u"BODY"; }
  dom::ObjectPtr parentElement() override;

  std::int32_t clientWidth() override;
  std::int32_t clientHeight() override;
  std::int32_t scrollWidth() override;
  std::int32_t scrollHeight() override;
  std::int32_t scrollLeft() override;
  std::int32_t scrollTop() override;
  // The four sizes, read without a line in the log; none when it offers no Element2.
  std::optional<dom::ScrollSizes> Sizes() const;
  void setScrollLeft(std::int32_t x) override;
  void setScrollTop(std::int32_t y) override;

  dom::HRESULT SetDocumentPrinter(const std::u16string& printerName, gfx::Bitmap& target) override;
  dom::HRESULT DrawToDC(gfx::Bitmap& target) override;

  void SendScrollLeft(std::int32_t x) override;
  void SendScrollTop(std::int32_t y) override;
  void SendScrollTopToHeight() override;
  void SendScrollLeftToWidth() override;
  void SendRead(Size size) override;
  std::int32_t TakePosition() override;
  void SendDraw(gfx::Bitmap& target) override;
  dom::HRESULT TakeDraw() override;

 private:
  struct SentDraw {
    std::shared_ptr<gfx::Bitmap> picture;  // what the render drew, at (2, 2)
    gfx::Bitmap* target;
    dom::HRESULT result;
  };
  Box& Own() const { return (*page_).*box_; }
  int ScrollWidth() const;
  int ScrollHeight() const;
  int MaxLeft() const;
  int MaxTop() const;
  void Log(const std::string& what) const { page_->Log(name_ + "." + what); }

  std::shared_ptr<Page> page_;
  Box Page::*box_;
  std::string name_;
  std::deque<int> sentPositions_;
  std::deque<SentDraw> sentDraws_;
};

class FakeDocument : public dom::Document {
 public:
  explicit FakeDocument(std::shared_ptr<Page> page) : page_(std::move(page)) {}
  bool Offers(dom::Iid iid) const override {
    return iid == dom::Iid::Document && page_->htmlDocument;
  }
  std::u16string URL() override { return u"http://127.0.0.1/"; }
  dom::ObjectPtr body() override;
  dom::ObjectPtr forms() override;
  dom::PageContent Content(const std::u16string& captchaField) override {
    page_->Log("Content " + dom::ToAnsi(captchaField));
    return page_->content;
  }
  std::optional<dom::Box> ImageBoxByFileName(const std::u16string& fileName) override;
  std::optional<dom::ScrollCandidates> ReadScrollCandidates() override;

 private:
  std::shared_ptr<Page> page_;
};

class FakeBrowser : public dom::Browser {
 public:
  explicit FakeBrowser(std::shared_ptr<Page> page) : page_(std::move(page)) {}
  void Navigate(const std::u16string&) override {}
  int ReadyState() const override { return dom::kComplete; }
  dom::ObjectPtr Document() override;
  std::unique_ptr<dom::UpdateHold> HoldUpdates() override;

  // The objects the document hands out, the same ones on every call.
  std::shared_ptr<FakeElement> root, body;

 private:
  std::shared_ptr<Page> page_;
};

// A browser on `page`, with its root element and body.
std::unique_ptr<FakeBrowser> NewBrowser(const std::shared_ptr<Page>& page);

}  // namespace fake
