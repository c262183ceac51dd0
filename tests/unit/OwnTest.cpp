// The owners: each handle is freed exactly once, whichever owner holds it last, and a GObject
// reference taken with Ref is given back while the object's own reference stays.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "own/GLib.h"
#include "own/Handle.h"

namespace {

std::vector<int*> freed;
void Free(int* handle) { freed.push_back(handle); }
using IntHandle = own::Handle<int, Free>;

TEST(Handle, FreesOnceWhicheverOwnerHoldsItLast) {
  freed.clear();
  int a = 0, b = 0, c = 0;
  {
    IntHandle first(&a);
    IntHandle second(std::move(first));
    EXPECT_FALSE(first);
    IntHandle third(&b);
    third = std::move(second);  // frees b, takes a
    EXPECT_EQ(freed, std::vector<int*>{&b});
    *third.out() = &c;  // frees a, takes c
    EXPECT_EQ(freed, (std::vector<int*>{&b, &a}));
    int* released = IntHandle(&b).release();
    EXPECT_EQ(released, &b);
  }
  EXPECT_EQ(freed, (std::vector<int*>{&b, &a, &c}));
}

TEST(GObjectPtr, TakesOverOrAddsAReference) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  {
    const auto added = own::GObjectPtr<GObject>::Ref(object);
    EXPECT_EQ(object->ref_count, 2u);
  }
  EXPECT_EQ(object->ref_count, 1u);
  own::GObjectPtr<GObject> owner(object);
  own::GObjectPtr<GObject> moved = std::move(owner);
  EXPECT_EQ(moved.get(), object);
  EXPECT_EQ(object->ref_count, 1u);
  g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&object));
  moved.reset();
  EXPECT_EQ(object, nullptr) << "the last reference was not given back";
}

}  // namespace
