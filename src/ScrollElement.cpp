#include "ScrollElement.h"

#include <utility>

namespace {

// What finding the scroll element reads: all of it in one request where the document offers
// one, otherwise each read as it is asked for.
class CandidateReads {
 public:
  explicit CandidateReads(dom::Document& document)
      : document_(document), together_(document.ReadScrollCandidates()) {}
  dom::ObjectPtr Body() { return together_ ? together_->body : document_.body(); }
  dom::ObjectPtr Parent(dom::Element& body) {
    return together_ ? together_->parent : body.parentElement();
  }
  // The root's width is tested first; its height is not read when the width is 0.
  bool RootScrolls(dom::Element2& root) {
    if (!together_) return root.clientWidth() != 0 && root.clientHeight() != 0;
    const std::optional<dom::ScrollSizes>& sizes = together_->parentSizes;
    return sizes && sizes->clientWidth != 0 && sizes->clientHeight != 0;
  }
  // The sizes of the root or the body, when they came with the request.
  std::optional<dom::ScrollSizes> Sizes(bool root) const {
    if (!together_) return std::nullopt;
    return root ? together_->parentSizes : together_->bodySizes;
  }

 private:
  dom::Document& document_;
  std::optional<dom::ScrollCandidates> together_;
};

}  // namespace

FoundScroll FindScrollElement(dom::Browser& Browser) {
  FoundScroll found;
  const dom::ObjectPtr document = Browser.Document();
  if (!document) return found;
  std::shared_ptr<dom::Document> document2;
  found.hr = dom::QueryInterface(document, document2);
  if (dom::Failed(found.hr)) return found;
  CandidateReads reads(*document2);
  const dom::ObjectPtr body = reads.Body();
  if (!body) return {};
  std::shared_ptr<dom::Element> bodyElement;
  found.hr = dom::QueryInterface(body, bodyElement);
  if (dom::Failed(found.hr)) return found;
  const dom::ObjectPtr parent = reads.Parent(*bodyElement);
  if (!parent) return {};
  std::shared_ptr<dom::Element2> root;
  if (dom::Succeeded(dom::QueryInterface(parent, root)) && reads.RootScrolls(*root)) {
    found.element = std::move(root);
    found.sizes = reads.Sizes(true);
    return found;
  }
  found.hr = dom::QueryInterface(body, found.element);
  if (found.element) found.sizes = reads.Sizes(false);
  return found;
}
