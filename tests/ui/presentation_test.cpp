// What the window shows beyond its design: the red captions against light and
// dark key faces, measured on the rendered keys, and the window icon.
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include "WindowTesting.h"
#include "ui/window/AboutWindow.h"
#include "ui/window/Presentation.h"

using pcalc::ui::AboutWindow;
using pcalc::ui::ContrastRatio;
using pcalc::ui::MainWindow;
using namespace pcalc::ui::testing;

namespace {

constexpr int kRedKeys[] = {16, 17, 18, 19, 20, 21, 22, 25, 26, 28, 29, 32};
constexpr int kBlackKeys[] = {0, 1, 7, 9, 24, 27, 30, 31};

// A palette in the manner of a desktop theme: a key face and its text.
QPalette Theme(QColor face, QColor text) {
  QPalette palette(face, face);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  return palette;
}

// The strongest contrast in the key's rendering against its face, which is
// where the caption's ink is whole (the edges of a glyph are blended).
double CaptionContrast(QPushButton* key) {
  const QImage image = key->grab().toImage();
  const QColor face = key->palette().color(QPalette::Active, QPalette::Button);
  double best = 1;
  // Inside the bevel, where only the face and the caption are drawn.
  for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
    for (int x = image.width() / 5; x < image.width() * 4 / 5; ++x)
      best = std::max(best, ContrastRatio(image.pixelColor(x, y), face));
  return best;
}

// The theme switched while the window is open, as a desktop switches it: the
// change reaches the widgets as a posted event.
void SwitchTheme(const MainWindow& form, const QPalette& palette) {
  QApplication::setPalette(palette);
  if (!QTest::qWaitFor([&] {
        return form.palette().color(QPalette::Button) == palette.color(QPalette::Button);
      }))
    qWarning("the window did not take the new palette");
}

}  // namespace

class PresentationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Fusion paints the key face with the palette's Button colour, as the
    // desktop styles do.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    initial_ = QApplication::palette();
  }
  void cleanup() { QApplication::setPalette(initial_); }

  void redCaptions_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light grey") << Theme(QColor(0xd4, 0xd0, 0xc8), Qt::black) << false;
    QTest::newRow("white") << Theme(Qt::white, Qt::black) << false;
    QTest::newRow("Adwaita dark") << Theme(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec))
                                  << true;
    QTest::newRow("Breeze dark") << Theme(QColor(0x31, 0x36, 0x3b), QColor(0xef, 0xf0, 0xf1))
                                 << true;
    QTest::newRow("black") << Theme(Qt::black, Qt::white) << true;
  }

  void redCaptions() {
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    auto form = OpenForm();
    SwitchTheme(*form, palette);
    QCOMPARE(pcalc::ui::IsDarkPalette(form->palette()), dark);
    for (int n : kRedKeys) {
      QPushButton* key = Key(*form, n);
      const QColor caption = key->palette().color(QPalette::Active, QPalette::ButtonText);
      const QColor face = key->palette().color(QPalette::Active, QPalette::Button);
      QCOMPARE(face, palette.color(QPalette::Button));  // only the caption is ours
      if (!dark) {
        QCOMPARE(caption, QColor(Qt::red));
        continue;
      }
      QVERIFY2(caption.hue() == 0 && caption.red() == 255, qPrintable(caption.name()));
      const double measured = CaptionContrast(key);
      QVERIFY2(measured >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1 on the key \"%4\"")
                                               .arg(caption.name(), face.name())
                                               .arg(measured, 0, 'f', 2)
                                               .arg(key->text())));
    }
    for (int n : kBlackKeys)
      QCOMPARE(Key(*form, n)->palette().color(QPalette::Active, QPalette::ButtonText),
               palette.color(QPalette::ButtonText));
  }

  // Back from a dark theme to a light one: the designed red again.
  void themeSwitchedBack() {
    auto form = OpenForm();
    SwitchTheme(*form, Theme(QColor(0x35, 0x35, 0x35), Qt::white));
    QVERIFY(Key(*form, 29)->palette().color(QPalette::ButtonText) != QColor(Qt::red));
    SwitchTheme(*form, Theme(QColor(0xd4, 0xd0, 0xc8), Qt::black));
    QCOMPARE(Key(*form, 29)->palette().color(QPalette::Active, QPalette::ButtonText),
             QColor(Qt::red));
    QCOMPARE(Key(*form, 29)->palette().color(QPalette::Inactive, QPalette::ButtonText),
             QColor(Qt::red));
  }

  void contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << 1.0;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 3.998;
    QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.252;
  }

  void contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(ContrastRatio(a, b))));
    QCOMPARE(ContrastRatio(b, a), ContrastRatio(a, b));
  }

  // Both windows show the program's icon, a raster in the program itself.
  void windowIcon() {
    pcalc::ui::SetApplicationIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.pcalc"));
    auto form = OpenForm();  // the window before the icon, as the program shows it
    QCoreApplication::processEvents();
    const QIcon icon = form->windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(64).isNull());
    form->OpenAboutWindow();
    AboutWindow* about = form->NewestAboutWindow();
    QVERIFY(about != nullptr);
    QVERIFY(about->isWindow());
    QCOMPARE(about->windowIcon().cacheKey(), icon.cacheKey());
    about->close();
  }

 private:
  QPalette initial_;
};

QTEST_MAIN(PresentationTest)
#include "presentation_test.moc"
