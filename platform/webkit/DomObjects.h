// The page model on WebKit: each object names its document by token and its node by key.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dom/Interfaces.h"
#include "webkit/BrowserCore.h"
#include "webkit/ViewSnapshot.h"

namespace webkit {

// Holds what every request needs: the core that carries it and the token of the document it is
// meant for. The derived classes inherit it privately, so callers see only the dom interfaces.
// None of them changes the token, so an object keeps naming the document it was made for.
class PageObject {
 public:
  PageObject(std::shared_ptr<BrowserCore> core, std::string doc)
      : core_(std::move(core)), doc_(std::move(doc)) {}

 protected:
  ScriptResult Call(PageOperation op, std::int32_t id = 0, const std::u16string& s = {},
                    std::int32_t n = 0) const;
  dom::ObjectPtr Wrap(const NodeRef& ref) const;

  // Shared with every object made from this one, so the core lives at least as long as the last of
  // them.
  std::shared_ptr<BrowserCore> core_;
  std::string doc_;
};

class WkDocument : public dom::Document, public dom::CommandTarget, private PageObject {
 public:
  WkDocument(std::shared_ptr<BrowserCore> core, std::string doc, bool html)
      : PageObject(std::move(core), std::move(doc)), html_(html) {}
  bool Offers(dom::Iid iid) const override;
  std::u16string URL() override;
  dom::ObjectPtr body() override;
  dom::ObjectPtr forms() override;
  std::optional<dom::Box> ImageBoxByFileName(const std::u16string& fileName) override;
  dom::PageContent Content(const std::u16string& captchaField) override;
  dom::ImageState ImageStateByFileName(const std::u16string& fileName) override;
  std::int64_t BodySize() override;
  std::optional<dom::ScrollCandidates> ReadScrollCandidates() override;
  dom::HRESULT Exec(const dom::Guid& group, std::uint32_t commandId, std::uint32_t option) override;

 private:
  bool html_;
};

// Keeps neither the count nor the forms. Both are asked of the page each time, so a position can
// mean another form, or none, if the page changes between length and item.
class WkFormsCollection : public dom::ElementCollection, private PageObject {
 public:
  using PageObject::PageObject;
  bool Offers(dom::Iid iid) const override { return iid == dom::Iid::ElementCollection; }
  std::int32_t length() override;
  dom::ObjectPtr item(std::int32_t position) override;
};

class WkElement : public dom::Element,
                  public dom::Element2,
                  public dom::FormElement,
                  public dom::InputElement,
                  public dom::SelectElement,
                  public dom::TextAreaElement,
                  public dom::ElementRender,
                  public dom::ScrollPipeline,
                  private PageObject {
 public:
  WkElement(std::shared_ptr<BrowserCore> core, std::string doc, NodeRef ref)
      : PageObject(std::move(core), std::move(doc)), ref_(std::move(ref)) {}
  bool Offers(dom::Iid iid) const override;

  std::u16string id() override;
  std::u16string tagName() override;
  dom::ObjectPtr parentElement() override;

  std::int32_t clientWidth() override { return Int(PageOperation::ClientWidth); }
  std::int32_t clientHeight() override { return Int(PageOperation::ClientHeight); }
  std::int32_t scrollWidth() override { return Int(PageOperation::ScrollWidth); }
  std::int32_t scrollHeight() override { return Int(PageOperation::ScrollHeight); }
  std::int32_t scrollLeft() override { return Position(PageOperation::ScrollLeft, takenLeft_); }
  std::int32_t scrollTop() override { return Position(PageOperation::ScrollTop, takenTop_); }
  void setScrollLeft(std::int32_t x) override {
    // The position stored is the one the page answers with, which may differ from x, for instance
    // when x lies beyond the scrollable range.
    takenLeft_ = Taken(Int(PageOperation::SetScrollLeft, x));
  }
  void setScrollTop(std::int32_t y) override {
    takenTop_ = Taken(Int(PageOperation::SetScrollTop, y));
  }

  // Forms and fields share these names; the node's kind decides which member is meant.
  std::u16string name() override;
  std::int32_t length() override { return Int(PageOperation::FormLength); }
  dom::ObjectPtr item(std::int32_t position) override;
  dom::ObjectPtr item(const std::u16string& name) override;
  void submit() override;
  Action action() override;
  std::vector<std::u16string> DataSetValues(const std::u16string& name) override;
  std::u16string value() override;
  void setValue(const std::u16string& value) override;

  // Uses neither argument and reports success; DrawToDC does not depend on it.
  dom::HRESULT SetDocumentPrinter(const std::u16string&, gfx::Bitmap&) override {
    return dom::S_OK;
  }
  dom::HRESULT DrawToDC(gfx::Bitmap& target) override;

  // Each of these sends adds one entry to sentWrites_ and so needs one TakePosition. Unlike the
  // setters above, they leave takenLeft_ and takenTop_ alone.
  void SendScrollLeft(std::int32_t x) override { SendPosition(PageOperation::SetScrollLeft, x); }
  void SendScrollTop(std::int32_t y) override { SendPosition(PageOperation::SetScrollTop, y); }
  void SendScrollTopToHeight() override { SendPosition(PageOperation::SetScrollTopToHeight, 0); }
  void SendScrollLeftToWidth() override { SendPosition(PageOperation::SetScrollLeftToWidth, 0); }
  void SendRead(Size size) override;
  std::int32_t TakePosition() override;
  void SendDraw(gfx::Bitmap& target) override;
  dom::HRESULT TakeDraw() override;

 private:
  void SendPosition(PageOperation op, std::int32_t n);
  std::int32_t Int(PageOperation op, std::int32_t n = 0) const {
    return Call(op, ref_.id, {}, n).Int();
  }
  // A write answers with the position it took. A read that follows it with no other call to
  // the page in between takes that answer instead of a second trip.
  struct TakenPosition {
    std::int32_t position;
    std::uint64_t call;
  };
  std::optional<TakenPosition> Taken(std::int32_t position) const {
    // The write has already been made when the count is read, so the count includes it. If it
    // stands at 7 here, a read that still finds 7 may use the position; one that finds 8 must ask
    // the page.
    return TakenPosition{position, core_->bridge.Calls()};
  }
  std::int32_t Position(PageOperation op, std::optional<TakenPosition>& taken) const {
    // Emptied on every read, so a remembered position serves at most once and a second read in a
    // row asks the page again.
    const auto answer = std::exchange(taken, std::nullopt);
    if (answer && answer->call == core_->bridge.Calls()) return answer->position;
    return Int(op);
  }
  // The kind in it decides which interfaces Offers grants and which operation name() sends.
  NodeRef ref_;
  // Kept apart for the two directions but checked against the same call count, so setting left and
  // then top leaves only the top position usable.
  std::optional<TakenPosition> takenLeft_, takenTop_;
  // Writes and renders sent and not yet taken, oldest first.
  std::deque<PendingCall> sentWrites_;
  struct SentDraw {
    PendingShot shot;
    // Not owned; it belongs to the caller of SendDraw and must outlast this entry.
    gfx::Bitmap* target;
  };
  std::deque<SentDraw> sentDraws_;
};

}  // namespace webkit
