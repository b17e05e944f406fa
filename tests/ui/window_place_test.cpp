// Where a frame goes on the screen: kept inside the screen's free area, or
// centred in it.
#include <QTest>

#include "ui/window/WindowPlace.h"

using pcalc::ui::CentredIn;
using pcalc::ui::KeptInside;

// Checks the placement functions on plain rectangles, table by table: Qt Test runs each test slot
// once per row of its "_data" slot, and QFETCH takes the row's columns by name and type, so both
// must match.
class WindowPlaceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A free area of 1280 x 994 below a 30-px panel.
  void keptInside_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("kept");
    QTest::newRow("inside: unmoved") << QRect(192, 122, 413, 414) << QRect(192, 122, 413, 414);
    QTest::newRow("touching every edge") << QRect(0, 30, 1280, 994) << QRect(0, 30, 1280, 994);
    // The area ends at y = 30 + 994 = 1024, so the top moves up to 1024 - 828 = 196; the size
    // stays.
    QTest::newRow("past the bottom (200 %)")
        << QRect(384, 244, 826, 828) << QRect(384, 196, 826, 828);
    QTest::newRow("past the right") << QRect(1000, 122, 413, 414) << QRect(867, 122, 413, 414);
    QTest::newRow("past the bottom right")
        << QRect(1200, 900, 200, 200) << QRect(1080, 824, 200, 200);
    QTest::newRow("above, under the panel") << QRect(192, 0, 413, 414) << QRect(192, 30, 413, 414);
    QTest::newRow("left of the screen") << QRect(-50, 122, 413, 414) << QRect(0, 122, 413, 414);
    // 1024 - 1200 would put the top at -176, so the top edge wins and the bottom overflows.
    QTest::newRow("taller than the area: its top at the area's")
        << QRect(192, 122, 413, 1200) << QRect(192, 30, 413, 1200);
    QTest::newRow("larger both ways: its top left at the area's")
        << QRect(500, 500, 1652, 1656) << QRect(0, 30, 1652, 1656);
  }

  void keptInside() {
    QFETCH(QRect, frame);
    QFETCH(QRect, kept);
    QCOMPARE(KeptInside(frame, QRect(0, 30, 1280, 994)), kept);
    // Repeated for each row, so even a frame that the real area would move must come back
    // unchanged.
    QCOMPARE(KeptInside(frame, QRect()), frame);  // no screen known
  }

  void centredIn_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");
    // Halves round down: (1280 - 363) / 2 = 458.5 gives 458.
    QTest::newRow("the box on a whole screen")
        << QSize(363, 109) << QRect(0, 0, 1280, 1024) << QRect(458, 457, 363, 109);
    QTest::newRow("below a panel")
        << QSize(200, 100) << QRect(0, 30, 1280, 994) << QRect(540, 477, 200, 100);
    // The area's own origin counts: 1280 + (800 - 200) / 2 = 1580.
    QTest::newRow("on a second screen, right of the first")
        << QSize(200, 100) << QRect(1280, 0, 800, 600) << QRect(1580, 250, 200, 100);
    // Plain centring would give -50, -50; the top left stays at the area's instead.
    QTest::newRow("larger than the area")
        << QSize(900, 700) << QRect(0, 0, 800, 600) << QRect(0, 0, 900, 700);
  }

  void centredIn() {
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QCOMPARE(CentredIn(size, area), frame);
  }
};

// Only QRect and QSize values are used, so no application object is needed.
QTEST_APPLESS_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
