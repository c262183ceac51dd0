// Which element scrolls the page, and its sizes when the document reads them with it.
#pragma once

#include <memory>
#include <optional>

#include "dom/Browser.h"
#include "dom/Interfaces.h"

// The element and the code GetScrollElement answers, with the element's sizes when they came
// with it.
struct FoundScroll {
  dom::HRESULT hr = dom::E_NOINTERFACE;
  std::shared_ptr<dom::Element2> element;
  std::optional<dom::ScrollSizes> sizes;
};

// The element above the body (the root, on an HTML page) when neither of its client sizes is 0,
// else the body; the body, the element above it and their sizes are read in one request where
// the document offers one.
FoundScroll FindScrollElement(dom::Browser& Browser);
