#include "WebUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "ScrollElement.h"

namespace {

// Where the render interface puts the viewport's top-left corner in its bitmap.
constexpr std::int32_t kRenderOffset = 2;

// The side times the factor in extended precision, rounded to nearest with ties to even (the
// default rounding mode), then the low 32 bits of the 64-bit integer read as signed.
std::int32_t Scaled(std::int32_t side, double factor) {
  const long double rounded = std::nearbyint(static_cast<long double>(side) * factor);
  // Outside the 64-bit range (or NaN) the processor stores its "integer indefinite",
  // 0x8000000000000000, whose low half is 0; converting such a value in C++ is undefined.
  if (!(std::fabs(rounded) < 0x1p63L)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded)));
}

// The next position to ask for when moving back from `position` over a viewport of `client`
// pixels. Consecutive viewports overlap by 4 pixels; a viewport of 4 pixels or less has no such
// step, so it moves by its whole size (the render draws the viewport from (2, 2) exactly, so a
// full-width tile is sound), and an empty viewport, which shows nothing, goes straight to 0 so
// that the page still ends at its top-left corner.
std::int32_t NextPosition(std::int32_t position, std::int32_t client) {
  if (client > 4) return position - (client - 4);
  if (client > 0) return position - client;
  return 0;
}

// A rectangle of a picture, right and bottom edges excluded.
struct Area {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Area&) const = default;
};

Area Whole(TPoint size) { return {0, 0, std::max(size.X, 0), std::max(size.Y, 0)}; }

bool Fits(const Area& area) {
  return area.Width() <= kMaxSnapshotSide && area.Height() <= kMaxSnapshotSide &&
         std::int64_t{area.Width()} * area.Height() <= kMaxSnapshotPixels;
}

// The rectangle from (left, top) to (right, bottom) within `whole`; empty when they do not meet.
Area Within(const Area& whole, std::int64_t left, std::int64_t top, std::int64_t right,
            std::int64_t bottom) {
  Area area;
  area.left = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, whole.left, whole.right));
  area.top = static_cast<std::int32_t>(std::clamp<std::int64_t>(top, whole.top, whole.bottom));
  area.right = static_cast<std::int32_t>(std::clamp<std::int64_t>(right, area.left, whole.right));
  area.bottom = static_cast<std::int32_t>(std::clamp<std::int64_t>(bottom, area.top, whole.bottom));
  if (area.Empty()) area.right = area.left, area.bottom = area.top;
  return area;
}

// What a bitmap of a picture of `size` holds: the needed part within the picture, cut to the
// bounds from its own top-left corner; without a need, all of it when that fits the bounds and
// its top-left corner otherwise.
Area Covered(TPoint size, const std::optional<Area>& need) {
  const Area whole = Whole(size);
  if (!need && Fits(whole)) return whole;
  Area part = need ? Within(whole, need->left, need->top, need->right, need->bottom) : whole;
  part.right = std::min(part.right, part.left + kMaxSnapshotSide);
  part.bottom = std::min(part.bottom, part.top + kMaxSnapshotSide);
  if (!Fits(part))
    part.bottom = part.top + static_cast<std::int32_t>(kMaxSnapshotPixels / part.Width());
  return part;
}

std::optional<Area> AreaOf(const std::optional<CropRect>& rect) {
  if (!rect) return std::nullopt;
  const std::int64_t right = std::int64_t{rect->X} + std::max(rect->W, 0);
  const std::int64_t bottom = std::int64_t{rect->Y} + std::max(rect->H, 0);
  const Area all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  return Within(all, rect->X, rect->Y, right, bottom);
}

// The part of a page of `pageSize` that the part `shot` of its snapshot of `size` shows,
// widened to whole page pixels.
Area OnPage(const Area& shot, TPoint size, TPoint pageSize) {
  const Area page = Whole(pageSize);
  if (size.X <= 0 || size.Y <= 0) return {};
  const auto down = [](std::int64_t a, std::int64_t b) { return a / b; };
  const auto up = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
  return Within(page, down(std::int64_t{shot.left} * page.right, size.X),
                down(std::int64_t{shot.top} * page.bottom, size.Y),
                up(std::int64_t{shot.right} * page.right, size.X),
                up(std::int64_t{shot.bottom} * page.bottom, size.Y));
}

// A white bitmap for the part `area` of a picture.
gfx::Bitmap Blank(const Area& area) {
  gfx::Bitmap bitmap;
  bitmap.SetSize(area.Width(), area.Height());
  bitmap.SetOrigin(area.left, area.top);
  return bitmap;
}

// The pipeline of an element that offers none: each write (with its read-back) and each render
// is carried out when sent, and its answer kept until taken, so the calls reach the element in
// the order the tiling sends them. A render is drawn into a bitmap of its own and reaches its
// target when taken, since later renders to the same target may be sent first.
class ImmediatePipeline : public dom::ScrollPipeline {
 public:
  ImmediatePipeline(dom::Element2& element, dom::ElementRender& render)
      : element_(element), render_(render) {}
  bool Offers(dom::Iid iid) const override { return iid == dom::Iid::ScrollPipeline; }
  void SendScrollLeft(std::int32_t x) override {
    element_.setScrollLeft(x);
    positions_.push_back(element_.scrollLeft());
  }
  void SendScrollTop(std::int32_t y) override {
    element_.setScrollTop(y);
    positions_.push_back(element_.scrollTop());
  }
  void SendScrollTopToHeight() override { SendScrollTop(element_.scrollHeight()); }
  void SendScrollLeftToWidth() override { SendScrollLeft(element_.scrollWidth()); }
  void SendRead(Size size) override {
    switch (size) {
      case Size::ClientWidth:
        return positions_.push_back(element_.clientWidth());
      case Size::ClientHeight:
        return positions_.push_back(element_.clientHeight());
      case Size::ScrollWidth:
        return positions_.push_back(element_.scrollWidth());
      case Size::ScrollHeight:
        return positions_.push_back(element_.scrollHeight());
    }
  }
  std::int32_t TakePosition() override { return Take(positions_); }
  void SendDraw(gfx::Bitmap& target) override {
    Draw draw{gfx::Bitmap(target.Width(), target.Height()), &target, dom::S_OK};
    draw.result = render_.DrawToDC(draw.picture);
    draws_.push_back(std::move(draw));
  }
  dom::HRESULT TakeDraw() override {
    Draw draw = std::move(draws_.front());
    draws_.pop_front();
    if (draw.result == dom::S_OK)
      gfx::BitBlt(*draw.target, 0, 0, draw.picture.Width(), draw.picture.Height(), draw.picture, 0,
                  0);
    return draw.result;
  }

 private:
  template <class T>
  static T Take(std::deque<T>& answers) {
    const T answer = answers.front();
    answers.pop_front();
    return answer;
  }
  dom::Element2& element_;
  dom::ElementRender& render_;
  std::deque<std::int32_t> positions_;
  struct Draw {
    gfx::Bitmap picture;
    gfx::Bitmap* target;
    dom::HRESULT result;
  };
  std::deque<Draw> draws_;
};

// How many scroll writes, each with its render, may be on their way to the page at once. The
// page then goes from one to the next without waiting for this side: most of a capture's time
// was the page idling between a render and the next request.
constexpr std::size_t kWritesInFlight = 16;

// A tile: the rectangle from (x, y) to (r, b) of the page, from (2, 2) of one render.
struct TileArea {
  std::int32_t x, y, r, b;
};

// Where the tiling stands: the values of the passes, and the write that comes next.
struct Pass {
  enum class Next { Column, FirstRow, Row, Done };
  Next next = Next::Column;
  std::int32_t ask = 0;  // the position the next column or row write asks for
  std::int32_t x = 0, r = -1, y = 0, b = -1;
  std::optional<std::int32_t> firstTop;  // where the first column's first row was taken
};

// Where a part's passes in one direction begin: the first position of the whole capture's
// passes, from the far end `last` back to 0, whose tile meets the part below `far`, and that
// tile's far edge. A part is thus drawn from the very renders that show it in a whole capture.
struct GridStart {
  std::int32_t position, edge;
};
GridStart FirstMeeting(std::int32_t last, std::int32_t client, std::int32_t far) {
  GridStart start{std::max(last, 0), std::max(last, 0) + std::max(client, 0)};
  while (start.position > 0 && start.position >= far) {
    start.edge = start.position;
    start.position = std::max(NextPosition(start.position, client), 0);
  }
  return start;
}

// The tiling's passes over the part `area` of the scroll area, one answer at a time: columns
// right to left, rows bottom to top. Over the whole area (`whole`) each direction starts by
// asking for its scroll size, as far as it goes, and ends at 0. Over a part, each goes through
// the same positions as over the whole area (as the element's clamp gives them for a scroll area
// of `page`), from the first whose tile meets the part to the one that reaches its near edge, so
// that each tile is the same render's same pixels. The passes of a direction end at position 0
// (or below it, should an element read back a negative position), and also when the element
// does not take a position below the previous one (a page that pins its scroll position), so
// that no page can keep the capture going forever. An element that clamps as it should never
// meets that second test.
class Passes {
 public:
  Passes(const Area& area, bool whole, TPoint page, std::int32_t cw, std::int32_t ch)
      : area_(area),
        whole_(whole),
        cw_(cw),
        ch_(ch),
        column_(FirstMeeting(page.X - std::max(cw, 0), cw, area.right)),
        row_(FirstMeeting(page.Y - std::max(ch, 0), ch, area.bottom)) {}

  // Where the first column write asks for (over a part; over the whole area it asks for the
  // scroll width, read as it is written).
  std::int32_t FirstColumn() const { return column_.position; }

  // Takes the position that the next write left; the tile to render there, if any.
  std::optional<TileArea> Take(Pass& pass, std::int32_t position) const {
    if (pass.next == Pass::Next::Column) {
      pass.x = position;
      if (pass.r != -1 && pass.x >= pass.r) {
        pass.next = Pass::Next::Done;
        return std::nullopt;
      }
      if (pass.r == -1) pass.r = FarEdge(pass.x, column_, cw_);
      pass.b = -1;
      pass.next = Pass::Next::FirstRow;
      pass.ask = row_.position;  // not used over the whole area
      return std::nullopt;
    }
    pass.y = position;
    if (pass.next == Pass::Next::FirstRow && !pass.firstTop) pass.firstTop = position;
    if (pass.b != -1 && pass.y >= pass.b) {
      EndColumn(pass);
      return std::nullopt;
    }
    if (pass.b == -1) pass.b = FarEdge(pass.y, row_, ch_);
    const TileArea tile{pass.x, pass.y, pass.r, pass.b};
    if (pass.y <= area_.top) {
      EndColumn(pass);
    } else {
      pass.b = pass.y;
      pass.next = Pass::Next::Row;
      pass.ask = NextPosition(pass.y, ch_);
    }
    return tile;
  }

  // The position that the next write should leave, as the element's clamp would give it; none
  // for the first column. The first row is foreseen where its passes begin (the scroll size
  // read before the tiling, or the part's first meeting), and later columns' first rows where
  // the first column's was taken.
  std::optional<std::int32_t> Expected(const Pass& pass) const {
    switch (pass.next) {
      case Pass::Next::Column:
        if (pass.r == -1) return std::nullopt;
        return std::max(pass.ask, 0);
      case Pass::Next::FirstRow:
        return pass.firstTop ? pass.firstTop : row_.position;
      case Pass::Next::Row:
        return std::max(pass.ask, 0);
      case Pass::Next::Done:
        break;
    }
    return std::nullopt;
  }

  bool Whole() const { return whole_; }

 private:
  // The far edge of a direction's first tile: the viewport's over the whole area, and over a
  // part the edge that the whole capture's passes give the position asked for. A position taken
  // otherwise (a page that moves its scroll position) is given the viewport's.
  std::int32_t FarEdge(std::int32_t position, const GridStart& start, std::int32_t client) const {
    if (!whole_ && position == start.position) return start.edge;
    return position + client;
  }

  void EndColumn(Pass& pass) const {
    if (pass.x <= area_.left) {
      pass.next = Pass::Next::Done;
      return;
    }
    pass.r = pass.x;
    pass.next = Pass::Next::Column;
    pass.ask = NextPosition(pass.x, cw_);
  }

  Area area_;
  bool whole_;
  std::int32_t cw_, ch_;
  GridStart column_, row_;
};

// Scrolls the element over the part `area` of its scroll area as `Passes` tells, and copies
// each rendering's tile from (2, 2) of `render0` to its place in `page`, which holds that part.
// The writes go to the page ahead of their answers. Each next write depends only on the
// positions already read back; once the element has taken a position exactly as asked, the
// writes that follow are sent ahead with their renders, each position foreseen as the
// element's clamp would give it, across columns too (a column's first row is foreseen where the
// first column's was taken). The page sees the same writes and renders in the same order as
// when each waits for the last. Until then one write at a time goes ahead, and its render
// follows once its position is known (a column's first row, which is always rendered, takes its
// render along). A position read back otherwise ends the foresight: the
// writes and renders sent after it were asked on a wrong premise and are dropped, and the
// tiling goes on from the position taken.
void Tile(dom::ScrollPipeline& pipeline, gfx::Bitmap& render0, gfx::Bitmap& page, const Area& area,
          bool whole, TPoint pageSize, std::int32_t cw, std::int32_t ch) {
  render0.SetSize(std::max(cw, 0) + kRenderOffset, std::max(ch, 0) + kRenderOffset);
  const Passes passes(area, whole, pageSize, cw, ch);
  // A write on its way: what it should leave and whether its render went with it.
  struct Sent {
    std::optional<std::int32_t> expected;
    bool drawn;
  };
  std::deque<Sent> sent;
  Pass taken;         // where the passes stand after the answers taken
  Pass ahead;         // the same after the writes sent, as far as they are foreseen
  bool sure = false;  // the element took the last position as foreseen
  const auto send = [&](const Pass& from) {
    if (from.next == Pass::Next::FirstRow && passes.Whole()) {
      pipeline.SendScrollTopToHeight();
    } else if (from.next == Pass::Next::Column && from.r == -1 && passes.Whole()) {
      pipeline.SendScrollLeftToWidth();
    } else if (from.next == Pass::Next::Column) {
      pipeline.SendScrollLeft(from.ask);
    } else {
      pipeline.SendScrollTop(from.ask);
    }
  };
  const auto copy = [&](const TileArea& tile) {
    gfx::BitBlt(page, tile.x - area.left, tile.y - area.top, tile.r - tile.x, tile.b - tile.y,
                render0, kRenderOffset, kRenderOffset);
  };
  // Sends the writes that may go now: the next one, and more while they are foreseen and the
  // element has taken the last as foreseen.
  const auto sendAhead = [&] {
    while (ahead.next != Pass::Next::Done &&
           (sent.empty() || (sure && sent.back().expected && sent.size() < kWritesInFlight))) {
      const std::optional<std::int32_t> expected = passes.Expected(ahead);
      send(ahead);
      Pass after = ahead;
      // A column's first row is rendered wherever its write lands, so its render goes with it.
      const bool firstRow = ahead.next == Pass::Next::FirstRow;
      const bool drawn = (sure || firstRow) && expected && passes.Take(after, *expected);
      if (drawn) pipeline.SendDraw(render0);
      sent.push_back({expected, drawn});
      if (!expected) break;
      ahead = after;
    }
  };
  taken.ask = passes.FirstColumn();
  ahead = taken;
  sendAhead();
  while (!sent.empty()) {
    const Sent write = sent.front();
    sent.pop_front();
    const std::int32_t position = pipeline.TakePosition();
    const std::optional<TileArea> tile = passes.Take(taken, position);
    sure = write.expected == position;
    // This write's render comes before those of the writes to drop, and is copied before
    // theirs overwrite its bitmap.
    if (write.drawn && pipeline.TakeDraw() == dom::S_OK && tile) copy(*tile);
    if (!sure) {
      for (; !sent.empty(); sent.pop_front()) {
        pipeline.TakePosition();
        if (sent.front().drawn) pipeline.TakeDraw();
      }
    }
    if (sent.empty()) ahead = taken;
    const bool drawLate = tile && !write.drawn;
    if (drawLate) pipeline.SendDraw(render0);
    sendAhead();
    if (drawLate && pipeline.TakeDraw() == dom::S_OK) copy(*tile);
  }
  // A part ends where it began; the page is left at its top-left corner, as a whole capture
  // leaves it. The picture is whole by then, so nothing waits for these two: every later call
  // reaches the page after them.
  if (whole) return;
  pipeline.SendScrollLeft(0);
  pipeline.SendScrollTop(0);
}

// The scroll element's sizes, unless they came with it, read in one trip; the render gets its
// work bitmap between the reads.
dom::ScrollSizes ReadSizes(dom::ScrollPipeline& pipeline, dom::ElementRender& render,
                           gfx::Bitmap& render0, const std::optional<dom::ScrollSizes>& known) {
  if (known) {
    render.SetDocumentPrinter(u"Bitmap", render0);
    return *known;
  }
  using Read = dom::ScrollPipeline::Size;
  pipeline.SendRead(Read::ScrollWidth);
  pipeline.SendRead(Read::ScrollHeight);
  render.SetDocumentPrinter(u"Bitmap", render0);
  pipeline.SendRead(Read::ClientWidth);
  pipeline.SendRead(Read::ClientHeight);
  dom::ScrollSizes sizes{};
  sizes.scrollWidth = pipeline.TakePosition();
  sizes.scrollHeight = pipeline.TakePosition();
  sizes.clientWidth = pipeline.TakePosition();
  sizes.clientHeight = pipeline.TakePosition();
  return sizes;
}

// The page's size as the element found gives it; 0 x 0 without one.
TPoint PageSizeOf(const FoundScroll& found) {
  if (dom::Failed(found.hr)) return {};
  if (found.sizes) return {found.sizes->scrollWidth, found.sizes->scrollHeight};
  TPoint size;
  size.Y = found.element->scrollHeight();
  size.X = found.element->scrollWidth();
  return size;
}

// The capture of `Size` (or the part `Need` of it) from the element found, as CapturePage
// makes it.
gfx::Bitmap CaptureFound(const FoundScroll& found, TPoint Size,
                         const std::optional<CropRect>& Need) {
  const Area shot = Covered(Size, AreaOf(Need));
  const auto white = [&] { return Blank(shot); };
  if (dom::Failed(found.hr)) return white();
  const std::shared_ptr<dom::Element2>& element = found.element;
  std::shared_ptr<dom::ElementRender> render;
  if (dom::Failed(dom::QueryInterface<dom::ElementRender>(element, render))) return white();

  // Locals, so that they are freed also when an exception leaves the tiling. Work bitmap 0
  // gets its size once the viewport's is known: only its corner of the viewport's size at
  // (2, 2) is ever drawn and read. Work bitmap 1 holds the part of the page that the
  // snapshot's part shows: all of a page within the bounds. The sizes are read in one trip.
  std::shared_ptr<dom::ScrollPipeline> pipeline;
  if (dom::Failed(dom::QueryInterface(element, pipeline)))
    pipeline = std::make_shared<ImmediatePipeline>(*element, *render);
  gfx::Bitmap render0;
  const dom::ScrollSizes sizes = ReadSizes(*pipeline, *render, render0, found.sizes);
  const TPoint pageSize{sizes.scrollWidth, sizes.scrollHeight};
  const std::int32_t cw = sizes.clientWidth;
  const std::int32_t ch = sizes.clientHeight;
  const Area part = Covered(pageSize, OnPage(shot, Size, pageSize));
  const bool whole = part == Whole(pageSize);
  gfx::Bitmap page = Blank(part);
  if (whole || !part.Empty()) Tile(*pipeline, render0, page, part, whole, pageSize, cw, ch);
  // At the factor 1.0 that the callers use, the copy would be pixel for pixel: the page's
  // bitmap is the snapshot.
  if (Whole(pageSize) == Whole(Size) && part == shot) return page;
  gfx::Bitmap snapshot = white();
  gfx::StretchBlt(snapshot, -shot.left, -shot.top, Size.X, Size.Y, page, -part.left, -part.top,
                  Whole(pageSize).Width(), Whole(pageSize).Height());
  return snapshot;
}

}  // namespace

dom::HRESULT GetScrollElement(dom::Browser& Browser, std::shared_ptr<dom::Element2>& Element) {
  FoundScroll found = FindScrollElement(Browser);
  Element = std::move(found.element);
  return found.hr;
}

bool WithinSnapshotBounds(TPoint Size) { return Fits(Whole(Size)); }

// Without a scroll element the size is 0 x 0, so the scaled snapshot is an empty bitmap; its
// users only cut fixed rectangles, which then come out white.
TPoint GetPageSize(dom::Browser& Browser) { return PageSizeOf(FindScrollElement(Browser)); }

gfx::Bitmap CapturePageScaled(dom::Browser& Browser, double Factor,
                              const std::optional<CropRect>& Need) {
  // Held from before the first reading, as CapturePage holds it: taken between the reading and
  // the renders, the hold left the renders of some pages blank on the engine.
  const std::unique_ptr<dom::UpdateHold> hold = Browser.HoldUpdates();
  const FoundScroll found = FindScrollElement(Browser);
  const TPoint size = PageSizeOf(found);
  const TPoint scaled{Scaled(size.X, Factor), Scaled(size.Y, Factor)};
  // Sizes read together with the element serve the capture as well; read one by one, they are
  // read again where the capture finds the element.
  if (dom::Failed(found.hr) || !found.sizes) return CapturePage(Browser, scaled, Need);
  return CaptureFound(found, scaled, Need);
}

gfx::Bitmap CapturePage(dom::Browser& Browser, TPoint Size, const std::optional<CropRect>& Need) {
  // Keeps the browser window from repainting while the page is scrolled through; without a
  // hold (another holder has the lock) the capture goes on all the same.
  const std::unique_ptr<dom::UpdateHold> hold = Browser.HoldUpdates();
  return CaptureFound(FindScrollElement(Browser), Size, Need);
}
