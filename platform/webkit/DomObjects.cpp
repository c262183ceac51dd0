#include "webkit/DomObjects.h"

#include <algorithm>
#include <cstdio>

#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "webkit/PageCodes.h"
#include "webkit/ViewSnapshot.h"

namespace webkit {
namespace {

constexpr dom::HRESULT kCommandNotSupported = static_cast<dom::HRESULT>(0x80040100);

std::u16string Wide(const ScriptResult& result) { return result.Text(); }

std::optional<dom::ScrollSizes> Sizes(const ScriptResult& result) {
  const std::vector<std::int32_t> sizes = result.Ints(4);
  if (sizes.size() != 4) return std::nullopt;
  return dom::ScrollSizes{sizes[0], sizes[1], sizes[2], sizes[3]};
}

}  // namespace

ScriptResult PageObject::Call(PageOperation op, std::int32_t id, const std::u16string& s,
                              std::int32_t n) const {
  return core_->Call({op, {}, id, s, n, {}}, doc_);
}

// An empty reference becomes a null pointer, which callers of body, item and parentElement must
// expect. Each call makes a new object, so two wrappers of one node are different pointers.
dom::ObjectPtr PageObject::Wrap(const NodeRef& ref) const {
  if (!ref) return nullptr;
  return std::make_shared<WkElement>(core_, doc_, ref);
}

// With html_ false the object offers no interface at all, not even the document one.
bool WkDocument::Offers(dom::Iid iid) const {
  return html_ && (iid == dom::Iid::Document || iid == dom::Iid::CommandTarget);
}

std::u16string WkDocument::URL() { return Wide(Call(PageOperation::Url)); }

dom::ObjectPtr WkDocument::body() { return Wrap(Call(PageOperation::Body).Node()); }

// Makes no call to the page; the forms are looked up when length or item is asked.
dom::ObjectPtr WkDocument::forms() { return std::make_shared<WkFormsCollection>(core_, doc_); }

std::optional<dom::Box> WkDocument::ImageBoxByFileName(const std::u16string& fileName) {
  // "left top width height", or empty when no image qualifies.
  const std::string answer = dom::ToAnsi(Call(PageOperation::ImageBox, 0, fileName).Text());
  // An answer of "10 20 300 40" fills left 10, top 20, width 300 and height 40. An empty one makes
  // sscanf return EOF, which is not 4, so the caller gets no box.
  dom::Box box{};
  if (std::sscanf(answer.c_str(), "%d %d %d %d", &box.left, &box.top, &box.width, &box.height) != 4)
    return std::nullopt;
  return box;
}

dom::ImageState WkDocument::ImageStateByFileName(const std::u16string& fileName) {
  const std::u16string state = Call(PageOperation::ImageState, 0, fileName).Text();
  if (state == u"loading") return dom::ImageState::Loading;
  // Any word other than the two known ones, or no word, counts as None.
  return state == u"decoded" ? dom::ImageState::Decoded : dom::ImageState::None;
}

std::int64_t WkDocument::BodySize() { return Call(PageOperation::BodySize).Int(); }

dom::PageContent WkDocument::Content(const std::u16string& captchaField) {
  // The script reads no more than this side keeps.
  const ScriptResult result =
      core_->Call({PageOperation::Content,
                   {},
                   0,
                   captchaField,
                   0,
                   {{"pairs", static_cast<std::int32_t>(dom::PageContent::kMaxPairs)},
                    {"piece", static_cast<std::int32_t>(dom::PageContent::kMaxPiece)},
                    {"text", static_cast<std::int32_t>(dom::PageContent::kMaxText)}}},
                  doc_);
  dom::PageContent content;
  content.title = result.Field("title");
  content.text = result.Text();
  content.captchaField = !result.Field("captchaForm").empty();
  // Pieces in turn label and value, each after one code unit that holds its length.
  const std::u16string packed = result.Field("pairs");
  std::u16string pieces[2];
  int which = 0;
  for (std::size_t i = 0;
       i < packed.size() && content.pairs.size() < dom::PageContent::kMaxPairs;) {
    const std::size_t length = std::min<std::size_t>(packed[i], packed.size() - i - 1);
    pieces[which] = packed.substr(i + 1, length);
    i += 1 + length;
    if (++which == 2) {
      content.pairs.push_back({std::move(pieces[0]), std::move(pieces[1])});
      which = 0;
    }
  }
  return content;
}

std::optional<dom::ScrollCandidates> WkDocument::ReadScrollCandidates() {
  const ScriptResult result = Call(PageOperation::ScrollCandidates);
  return dom::ScrollCandidates{
      Wrap(result.Member("body").Node()), Wrap(result.Member("parent").Node()),
      Sizes(result.Member("bodySizes")), Sizes(result.Member("parentSizes"))};
}

dom::HRESULT WkDocument::Exec(const dom::Guid& group, std::uint32_t commandId, std::uint32_t) {
  // Only the find command is carried out, and only when the core has a dialog to show; S_OK means
  // the dialog was asked for, not that text was found.
  if (!(group == dom::kBrowserCommandGroup) || commandId != dom::kFindCommand ||
      !core_->showFindDialog)
    return kCommandNotSupported;
  core_->showFindDialog();
  return dom::S_OK;
}

std::int32_t WkFormsCollection::length() { return Call(PageOperation::FormsLength).Int(); }

dom::ObjectPtr WkFormsCollection::item(std::int32_t position) {
  return Wrap(Call(PageOperation::FormsItem, 0, {}, position).Node());
}

// The class inherits every element interface whatever the node is, so this switch, not the C++
// type, decides which of them a node really has.
bool WkElement::Offers(dom::Iid iid) const {
  switch (iid) {
    case dom::Iid::Element:
    case dom::Iid::Element2:
    case dom::Iid::ElementRender:
    case dom::Iid::ScrollPipeline:
      return true;
    case dom::Iid::FormElement:
      return ref_.kind == "form";
    case dom::Iid::InputElement:
      return ref_.kind == "input";
    case dom::Iid::SelectElement:
      return ref_.kind == "select";
    case dom::Iid::TextAreaElement:
      return ref_.kind == "textarea";
    default:
      return false;
  }
}

std::u16string WkElement::id() { return Wide(Call(PageOperation::Id, ref_.id)); }

std::u16string WkElement::tagName() { return Wide(Call(PageOperation::TagName, ref_.id)); }

dom::ObjectPtr WkElement::parentElement() {
  return Wrap(Call(PageOperation::ParentElement, ref_.id).Node());
}

std::u16string WkElement::name() {
  return Wide(
      Call(ref_.kind == "form" ? PageOperation::FormName : PageOperation::FieldName, ref_.id));
}

dom::ObjectPtr WkElement::item(std::int32_t position) {
  return Wrap(Call(PageOperation::FormItemAt, ref_.id, {}, position).Node());
}

dom::ObjectPtr WkElement::item(const std::u16string& name) {
  return Wrap(Call(PageOperation::FormItemNamed, ref_.id, name).Node());
}

void WkElement::submit() {
  // The state must drop below complete before the call, since the answer may already commit
  // while the call is still waiting.
  const Navigation before = core_->BeginNavigation(true);
  const auto restore = [&] { core_->TakeBack(before); };
  try {
    const ScriptResult result = Call(PageOperation::FormSubmit, ref_.id);
    // A submission the page can tell will bring this view no document (another target, a
    // script address) fails now rather than at the wait's limit.
    if (const std::string cause = dom::ToAnsi(result.Field("cause")); !cause.empty()) {
      restore();
      core_->Fail(dom::ToAnsi(result.Field("action")), WordCause(cause));
    }
  } catch (...) {
    restore();
    throw;
  }
}

dom::FormElement::Action WkElement::action() {
  const ScriptResult result = Call(PageOperation::FormAction, ref_.id);
  return {result.Text(), result.Field("origin")};
}

std::vector<std::u16string> WkElement::DataSetValues(const std::u16string& name) {
  // Each value after one code unit that holds its length.
  const std::u16string packed = Call(PageOperation::FormDataValues, ref_.id, name).Text();
  std::vector<std::u16string> values;
  for (std::size_t i = 0; i < packed.size();) {
    const std::size_t length = std::min<std::size_t>(packed[i], packed.size() - i - 1);
    values.push_back(packed.substr(i + 1, length));
    i += 1 + length;
  }
  return values;
}

std::u16string WkElement::value() { return Wide(Call(PageOperation::FieldValue, ref_.id)); }

void WkElement::setValue(const std::u16string& value) {
  Call(PageOperation::SetFieldValue, ref_.id, value);
}

dom::HRESULT WkElement::DrawToDC(gfx::Bitmap& target) {
  // A stopped renderer is reported as S_FALSE with the bitmap untouched, whereas SendDraw throws
  // for the same condition.
  if (core_->RendererStopped()) return dom::S_FALSE;
  return DrawViewport(core_->view.get(), target, 2, 2, core_->bridge.Limit());
}

void WkElement::SendPosition(PageOperation op, std::int32_t n) {
  sentWrites_.push_back(core_->Send({op, {}, ref_.id, {}, n, {}}, doc_));
}

// Size reads join the same queue as scroll writes, so their answers also come out of TakePosition,
// in the order everything was sent.
void WkElement::SendRead(Size size) {
  switch (size) {
    case Size::ClientWidth:
      return SendPosition(PageOperation::ClientWidth, 0);
    case Size::ClientHeight:
      return SendPosition(PageOperation::ClientHeight, 0);
    case Size::ScrollWidth:
      return SendPosition(PageOperation::ScrollWidth, 0);
    case Size::ScrollHeight:
      return SendPosition(PageOperation::ScrollHeight, 0);
  }
}

std::int32_t WkElement::TakePosition() {
  if (sentWrites_.empty()) throw dom::Error(dom::E_FAIL, _("No scroll position was asked for."));
  const PendingCall call = std::move(sentWrites_.front());
  // Removed before the wait, so that a wait that throws does not leave its entry to be taken
  // again.
  sentWrites_.pop_front();
  return core_->Wait(call).Int();
}

// Keeps the bitmap's address until TakeDraw fills it, so the bitmap must live and stay in place
// until then.
void WkElement::SendDraw(gfx::Bitmap& target) {
  if (core_->RendererStopped()) throw PageFault(core_->RendererStopped());
  sentDraws_.push_back({SendDrawViewport(core_->view.get()), &target});
}

dom::HRESULT WkElement::TakeDraw() {
  if (sentDraws_.empty()) throw dom::Error(dom::E_FAIL, _("No picture was asked for."));
  const SentDraw draw = std::move(sentDraws_.front());
  sentDraws_.pop_front();
  return TakeDrawViewport(draw.shot, *draw.target, 2, 2, core_->bridge.Limit());
}

}  // namespace webkit
