// How the calculator presents itself beyond its design: a red that stays
// legible on a dark key face, and the program's identity on the desktop (its
// icon and application id).
#pragma once

#include <QColor>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QPalette;
class QPushButton;
QT_END_NAMESPACE

namespace pcalc::ui {

// The contrast ratio of two colours as WCAG defines it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

// True when the palette draws light text on dark keys.
bool IsDarkPalette(const QPalette& palette);

// Captions the red keys in the designed pure red on a light key face; on a
// dark one in the least lightened red that reads at 4.5:1 or more.
void PaintCaptionsRed(const QPalette& palette, const QList<QPushButton*>& keys);

// The program's desktop file name, and once the event loop runs the window
// icon of every window of the program.
void SetApplicationIdentity();

}  // namespace pcalc::ui
