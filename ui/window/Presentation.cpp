// The red that stays legible on dark key faces, and the program's icon and id.
#include "ui/window/Presentation.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/platform/Platform.h"

namespace pcalc::ui {

namespace {

double Channel(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

// A little above 4.5:1, so that rounding in the rasteriser cannot take it under.
constexpr double kLegible = 4.6;

// An image of a key's size at its device pixel ratio, filled with `fill`.
QImage KeyImage(const QPushButton& key, const QColor& fill) {
  const qreal ratio = key.devicePixelRatioF();
  QImage image(key.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(fill);
  return image;
}

QStyleOptionButton KeyOption(const QPushButton& key, const QPalette& palette) {
  QStyleOptionButton option;
  option.initFrom(&key);
  option.rect = QRect(QPoint(), key.size());
  option.palette = palette;
  option.text = key.text();
  return option;
}

// The lightest colour of the face inside the bevel, the mouse over it.
QColor PaintedFace(const QPushButton& key, const QPalette& palette) {
  QImage image = KeyImage(key, palette.color(QPalette::Window));
  QStyleOptionButton option = KeyOption(key, palette);
  option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
  {
    QPainter painter(&image);
    key.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &key);
  }
  QColor lightest = palette.color(QPalette::Button);
  for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
      if (const QColor c = image.pixelColor(x, y); c.lightness() > lightest.lightness())
        lightest = c;
  return lightest;
}

// The share of the caption's colour in its most inked pixel: white on black.
double InkCoverage(const QPushButton& key, QPalette palette) {
  palette.setColor(QPalette::ButtonText, Qt::white);
  QImage image = KeyImage(key, Qt::black);
  const QStyleOptionButton option = KeyOption(key, palette);
  {
    QPainter painter(&image);
    painter.setFont(key.font());
    key.style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, &key);
  }
  int most = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      most = std::max(most, qGray(image.pixel(x, y)));
  return most > 0 ? most / 255.0 : 1.0;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Button).lightness() <
         palette.color(QPalette::ButtonText).lightness();
}

void PaintCaptionsRed(const QPalette& palette, const QList<QPushButton*>& keys) {
  QColor red(Qt::red);
  if (IsDarkPalette(palette) && !keys.isEmpty()) {
    // Against the face as the style paints it and the ink as the rasteriser
    // lays it (a thin "-" never covers a whole pixel), the least lightened
    // red at which every caption reads.
    const QColor face = PaintedFace(*keys.front(), palette);
    double coverage = 1;
    for (const QPushButton* key : keys)
      coverage = std::min(coverage, InkCoverage(*key, palette));
    const auto reads = [&](const QColor& c) {
      const QColor ink = QColor::fromRgbF(
          static_cast<float>(coverage * c.redF() + (1 - coverage) * face.redF()),
          static_cast<float>(coverage * c.greenF() + (1 - coverage) * face.greenF()),
          static_cast<float>(coverage * c.blueF() + (1 - coverage) * face.blueF()));
      return ContrastRatio(ink, face) >= kLegible;
    };
    for (int tint = 0; tint <= 255 && !reads(red); ++tint)
      red.setRgb(255, tint, tint);  // towards white, keeping the hue
  }
  for (QPushButton* key : keys) {
    QPalette colours = key->palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, red);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, red);
    key->setPalette(colours);
  }
}

void SetApplicationIdentity() {
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pcalc"));
  // Its decoding (a millisecond, a twentieth of the start) waits until the
  // event loop runs, after the main window is shown; every window then takes it.
  QTimer::singleShot(0, qApp, [] { QGuiApplication::setWindowIcon(platform::ProgramIcon()); });
}

}  // namespace pcalc::ui
