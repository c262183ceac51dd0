// Finding, writing, reading, submitting and listing the forms of a browser's current page, as
// plain routines on the page model, so that they run on the engine and on a fake page alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dom/Browser.h"
#include "dom/Interfaces.h"

// An ordered list of names that a listing creates; the caller owns it.
using NameList = std::vector<std::string>;

// The document's form at position Index; empty without a document or past the last form.
std::shared_ptr<dom::FormElement> GetFormByIndex(std::int32_t Index,
                                                 const std::shared_ptr<dom::Document>& Doc);
// Sets the field's value in the browser's current document; nothing when form or field is missing.
void WriteFieldValue(dom::Browser& Browser, std::int32_t FormIndex, const std::string& FieldName,
                     const std::string& Value);
// Assigns the field's value to Value; Value is left alone when there is nothing to read.
void ReadFieldValue(dom::Browser& Browser, std::int32_t FormIndex, const std::string& FieldName,
                    std::string& Value);
// Submits that form of the browser's current document; nothing when it is missing.
void SubmitForm(dom::Browser& Browser, std::int32_t FormIndex);
// The names of the document's forms, one line a form, in document order.
NameList ListFormNames(const std::shared_ptr<dom::Document>& Doc);
// The names of the fields of the first form that bears FormName (else of the last form).
NameList ListFormFieldNames(dom::Browser& Browser, const std::string& FormName);
