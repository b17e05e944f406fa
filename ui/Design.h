// The figures of the windows' design that both windows share: where they open
// and the font they are drawn in. Everything in pixels.
#pragma once

#include <QFont>
#if defined(Q_OS_WIN)
#include <QFontDatabase>
#include <QGuiApplication>
#endif
#include <QPoint>
#include <QSize>
#include <QStringList>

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

// "MS Sans Serif" at a character height, or whatever sans font fontconfig
// matches for it; no font enumeration. Windows has "MS Sans Serif" only as a
// bitmap font, and without fontconfig Qt falls back to whichever family comes
// to hand (a thin serif, a math font), so there the font is named on purpose:
// the design's font in its TrueType form ("Microsoft Sans Serif" on Windows,
// "MS Sans Serif" under Wine), then Tahoma.
inline QFont Font(int pixels = kFontPixels) {
#if defined(Q_OS_WIN)
  QStringList families{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"),
                       QStringLiteral("Tahoma")};
  // Above 100 % a bitmap-only "MS Sans Serif" (Wine's) would be drawn at its
  // nearest size, far too large: a face that scales is taken instead.
  if (qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0 &&
      !QFontDatabase::isSmoothlyScalable(families[1]))
    families.removeAt(1);
  QFont font(families);
#else
  QFont font(QStringList{QStringLiteral("MS Sans Serif")});
#endif
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace pcalc::ui::design
