// The operations the page script answers (js/Operations.js), one enum value each.
#pragma once

namespace webkit {

// Each entry is the value's name and the script's name for it. The build compares the script's
// names with the `case` labels of js/Operations.js and stops on a name found in only one.
#define PELVORIK_PAGE_OPERATIONS(X)               \
  X(Content, "content")                           \
  X(Url, "url")                                   \
  X(ImageBox, "imageBox")                         \
  X(ImageState, "imageState")                     \
  X(Body, "body")                                 \
  X(ScrollCandidates, "scrollCandidates")         \
  X(FormsLength, "formsLength")                   \
  X(FormsItem, "formsItem")                       \
  X(Id, "id")                                     \
  X(TagName, "tagName")                           \
  X(ParentElement, "parentElement")               \
  X(ClientWidth, "clientWidth")                   \
  X(ClientHeight, "clientHeight")                 \
  X(ScrollWidth, "scrollWidth")                   \
  X(ScrollHeight, "scrollHeight")                 \
  X(ScrollLeft, "scrollLeft")                     \
  X(ScrollTop, "scrollTop")                       \
  X(SetScrollLeft, "setScrollLeft")               \
  X(SetScrollTop, "setScrollTop")                 \
  X(SetScrollTopToHeight, "setScrollTopToHeight") \
  X(SetScrollLeftToWidth, "setScrollLeftToWidth") \
  X(FormName, "formName")                         \
  X(FormLength, "formLength")                     \
  X(FormItemAt, "formItemAt")                     \
  X(FormItemNamed, "formItemNamed")               \
  X(FormSubmit, "formSubmit")                     \
  X(FieldName, "fieldName")                       \
  X(FieldValue, "fieldValue")                     \
  X(SetFieldValue, "setFieldValue")               \
  X(FormAction, "formAction")                     \
  X(FormDataValues, "formDataValues")             \
  X(BodySize, "bodySize")

enum class PageOperation {
#define PELVORIK_OPERATION_VALUE(value, name) value,
  PELVORIK_PAGE_OPERATIONS(PELVORIK_OPERATION_VALUE)
#undef PELVORIK_OPERATION_VALUE
};

// The script's name of an operation.
constexpr const char* OperationName(PageOperation op) {
  switch (op) {
#define PELVORIK_OPERATION_NAME(value, name) \
  case PageOperation::value:                 \
    return name;
    PELVORIK_PAGE_OPERATIONS(PELVORIK_OPERATION_NAME)
#undef PELVORIK_OPERATION_NAME
  }
  return "";
}

}  // namespace webkit
