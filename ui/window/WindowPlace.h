// Where the windows' frames go on the screen. A window manager frames a
// window only once it is shown, so a window is placed twice: before it is
// shown, by the frame it will most likely get (the owner's), and once more
// when it is first exposed and its own frame is known. Without a frame (a
// bare display, offscreen) both agree and nothing moves.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pcalc::ui {

// `frame` moved the least so that it lies inside `area`; one larger than the
// area keeps its top left (the title bar) inside it. An empty area moves nothing.
QRect KeptInside(QRect frame, const QRect& area);

// A frame of `size` centred in `area`, kept inside it.
QRect CentredIn(QSize size, const QRect& area);

// The free area of the screen that holds `window` (without panels and docks).
QRect AvailableArea(const QWidget& window);

// The frame's rectangle, given the frame the system draws round the client area.
using FrameRule = std::function<QRect(const QMargins& frame)>;

// The top-level `window` placed by `rule` now, with the frame `expected` (or,
// with none expected, by its frame's top left, whatever the frame), and again
// by its own frame when it is first exposed. The client area takes the size
// the rule leaves inside the frame.
void PlaceFrame(QWidget& window, const FrameRule& rule, const std::optional<QMargins>& expected);

}  // namespace pcalc::ui
