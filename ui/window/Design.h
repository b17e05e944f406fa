// The figures of the windows' design that both windows share: where they open
// and the font they are drawn in. Everything in pixels.
#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include "ui/platform/Platform.h"

namespace pcalc::ui::design {

// Top left of the frame of the main window and of each about window.
inline constexpr QPoint kWindowPosition(192, 122);

// The main window's client area, below the menu bar.
inline constexpr QSize kClientSize(198, 292);

// Character heights: the windows, keys and menus; the display; the memory
// indicator.
inline constexpr int kFontPixels = 11;
inline constexpr int kDisplayFontPixels = 16;
inline constexpr int kMemoryFontPixels = 19;

// "MS Sans Serif" at a character height, or whatever sans font matches it;
// no font enumeration. Which families are asked for is the platform's
// (ui/platform/Platform.h): without fontconfig Qt falls back to whichever family comes
// to hand (a thin serif, a math font), so there the font is named on purpose.
inline QFont Font(int pixels = kFontPixels) {
  QFont font(platform::FontFamilies());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace pcalc::ui::design
