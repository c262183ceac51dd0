// Which element scrolls the page, and its sizes when the document reads them with it.
#pragma once

#include <memory>
#include <optional>

#include "dom/Browser.h"
#include "dom/Interfaces.h"

struct FoundScroll {
  dom::HRESULT hr = dom::E_NOINTERFACE;
  std::shared_ptr<dom::Element2> element;
  std::optional<dom::ScrollSizes> sizes;
};

// The root element above the body when both its client sizes are not 0, else the body; the
// document's body, the body's parent and the root's sizes are read in one request where the
// document offers one.
FoundScroll FindScrollElement(dom::Browser& Browser);
