// The about window, opened and closed as a user does it, and the
// main window's shortcuts while an about window is active.
#include <QAccessible>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "WindowTesting.h"
#include "ui/window/AboutWindow.h"

using pcalc::ui::AboutWindow;
using pcalc::ui::MainWindow;
using namespace pcalc::ui::testing;
using C = pcalc::Command;

namespace {

const QStringList kLines = {
    "Курсовая работа по дисциплине «Современные технологии ",
    "программирования»",
    "8 семестр",
    "  на тему",
    "Проектирование и реализация программ  в технологии \"абстрактных ",
    "типов данных\"",
    "",
    "Вариант 4.",
    "",
    "Тип числа - действительное в системе счисления с основанием от 2 до 16",
    "",
    "Прецеденты 1-5",
    "",
    "Операнды могут браться из памяти и из буфера",
    "",
    "История - нет",
    "",
    "Настройки - да",
    "",
    "",
    "Разработал: ____________",
    "группа: _____________",
    "",
    "Проверил: ____________",
};

// F1 in whatever window is active; returns the about window it opened.
AboutWindow* PressF1(MainWindow& form) {
  if (QApplication::activeWindow() == nullptr) {
    // The offscreen platform activates nothing when a window closes; a window
    // manager would activate another window of the program.
    form.activateWindow();
    if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }))
      qWarning("the main window did not become active again");
  }
  QWidget* active = QApplication::activeWindow();
  AboutWindow* before = form.NewestAboutWindow();
  Press(*active, Qt::Key_F1);
  AboutWindow* opened = form.NewestAboutWindow();
  if (opened == nullptr || opened == before) return nullptr;
  // qWaitForWindowActive would not wait: a window transient for the active
  // one counts as active to it.
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == opened; }))
    qWarning("the about window did not become active");
  return opened;
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cleanup() { QGuiApplication::clipboard()->clear(); }

  void opensWithItsDesign() {
    auto form = OpenForm();
    AboutWindow* about = PressF1(*form);
    QVERIFY(about != nullptr);
    QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
    QVERIFY(about->isWindow());
    QVERIFY(!about->isModal());
    QVERIFY(about->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(about->frameGeometry().topLeft(), QPoint(192, 122));
    QCOMPARE(about->frameGeometry().size(), QSize(413, 414));  // no frame offscreen
    QCOMPARE(about->Memo()->geometry(), QRect(0, 0, 393, 329));
    QCOMPARE(about->OkButton()->geometry(), QRect(160, 344, 75, 25));
    QCOMPARE(about->OkButton()->text(), QStringLiteral("OK;)"));
    QVERIFY(!about->OkButton()->isDefault());
    QVERIFY(!about->OkButton()->autoDefault());
    QCOMPARE(about->Memo()->font().pixelSize(), 11);
    QVERIFY(!about->Memo()->isReadOnly());
    QCOMPARE(about->Memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(about->Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(about->Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(about->Memo()->document()->blockCount(), 24);
    QCOMPARE(about->Memo()->toPlainText().split(QLatin1Char('\n')), kLines);
    QCOMPARE(QApplication::focusWidget(), about->Memo());
    Press(*about, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), about->OkButton());
    // The calculator is untouched and still usable (modeless).
    QCOMPARE(form->DisplayText(), std::string(" 0 "));
    ClickKeys(*form, {C::kDigit4});
    QCOMPARE(form->DisplayText(), std::string(" 4 "));
  }

  // To assistive tools a window with the title for its name, whose reader's
  // title command says it, and in it a named text of many lines that tells
  // a listener how much follows the line said on opening.
  void toAssistiveTools() {
    auto form = OpenForm();
    AboutWindow* about = PressF1(*form);
    QVERIFY(about != nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(about);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("О программе"));
    QVERIFY(window->state().active);
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(about->Memo());
    QCOMPARE(window->indexOfChild(memo), 0);
    QCOMPARE(memo->parent()->object(), about);
    QCOMPARE(memo->role(), QAccessible::EditableText);
    QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Текст о программе"));
    QVERIFY(memo->state().multiLine);
    QVERIFY(memo->state().focused);
    const QString lines = QStringLiteral("%1 строки").arg(about->Memo()->document()->blockCount());
    QVERIFY2(memo->text(QAccessible::Description).endsWith(lines),
             qPrintable(memo->text(QAccessible::Description)));
    QVERIFY(memo->textInterface() != nullptr);
    QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()),
             AboutWindow::AboutText());
  }

  // Where it was designed when that fits in the screen's free area, else
  // moved the least into it, its top left first: at twice the size the
  // offscreen screen (400 x 400 then) holds no 413 x 414 window.
  void opensInsideTheScreen() {
    auto form = OpenForm();
    AboutWindow* about = PressF1(*form);
    QVERIFY(about != nullptr);
    const QRect area = about->screen()->availableGeometry();
    const QRect frame = about->frameGeometry();
    QCOMPARE(frame.size(), QSize(413, 414));
    const auto placed = [](int start, int length, int designed, int areaStart, int areaLength) {
      if (length > areaLength) return start == areaStart;
      return start == std::clamp(designed, areaStart, areaStart + areaLength - length);
    };
    QVERIFY2(placed(frame.x(), frame.width(), 192, area.x(), area.width()) &&
                 placed(frame.y(), frame.height(), 122, area.y(), area.height()),
             qPrintable(QStringLiteral("at %1,%2 in a free area of %3 x %4 at %5,%6")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(area.width())
                            .arg(area.height())
                            .arg(area.x())
                            .arg(area.y())));
  }

  // Every line of the text inside the memo as it opens, none below it: the
  // memo has no scroll bar to tell of more. In the font the window gets, at
  // the display's scale (the test runs at several).
  void textFits() {
    auto form = OpenForm();
    AboutWindow* about = PressF1(*form);
    QVERIFY(about != nullptr);
    QPlainTextEdit* memo = about->Memo();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    int lines = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
      lines += block.layout()->lineCount();
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    const QRect last = memo->cursorRect(end);
    const QRect room = memo->viewport()->rect();
    const QFontInfo font(memo->font());
    QVERIFY2(room.contains(last) && memo->verticalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("%1 lines of %2 %3 px %4 px apart: the last ends at "
                                       "%5 px of %6, %7 more to scroll")
                            .arg(lines)
                            .arg(font.family())
                            .arg(font.pixelSize())
                            .arg(memo->fontMetrics().lineSpacing())
                            .arg(last.bottom() + 1)
                            .arg(room.height())
                            .arg(memo->verticalScrollBar()->maximum())));
  }

  void typingGoesToTheMemo() {
    auto form = OpenForm();
    AboutWindow* about = PressF1(*form);
    QVERIFY(about != nullptr);
    about->Memo()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(about->Memo(), QStringLiteral("12+3"));
    QTest::keyClick(about->Memo(), Qt::Key_Return);
    QTest::keyClick(about->Memo(), Qt::Key_Escape);
    QVERIFY(about->Memo()->toPlainText().startsWith(QStringLiteral("12+3\nКурсовая")));
    QCOMPARE(form->DisplayText(), std::string(" 0 "));
    // The edit lives only in that window: the next one has the text as designed.
    AboutWindow* next = PressF1(*form);
    QVERIFY(next != nullptr);
    QCOMPARE(next->Memo()->toPlainText().split(QLatin1Char('\n')), kLines);
  }

  // Ctrl+C, Ctrl+V and F1 belong to the calculator even while the memo of an
  // about window has the focus.
  void shortcutsWhileAboutIsActive() {
    auto form = OpenForm();
    Type(*form, "42");
    AboutWindow* about = PressF1(*form);
    QVERIFY(about != nullptr);
    QCOMPARE(QApplication::focusWidget(), about->Memo());
    about->Memo()->selectAll();
    QTest::keyClick(about->Memo(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" 42 "));
    QGuiApplication::clipboard()->setText(QStringLiteral(" 17 "));
    QTest::keyClick(about->Memo(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->DisplayText(), std::string(" 17 "));
    QCOMPARE(about->Memo()->toPlainText().split(QLatin1Char('\n')), kLines);
    AboutWindow* second = PressF1(*form);
    QVERIFY(second != nullptr);
    QVERIFY(second != about);
  }

  void twoAboutWindows() {
    auto form = OpenForm();
    QPointer<AboutWindow> first = PressF1(*form);
    QPointer<AboutWindow> second = PressF1(*form);
    QVERIFY(first && second && first != second);
    QCOMPARE(form->NewestAboutWindow(), second.data());
    QCOMPARE(first->frameGeometry(), second->frameGeometry());
    QCOMPARE(QApplication::activeWindow(), second.data());  // the newer on top
    QTest::mouseClick(first->OkButton(), Qt::LeftButton);
    QTRY_VERIFY(first.isNull());  // closed and freed
    QVERIFY(second && second->isVisible());
    Type(*form, "5");
    QCOMPARE(form->DisplayText(), std::string(" 5 "));
    second->OkButton()->setFocus();
    QTest::keyClick(second->OkButton(), Qt::Key_Return);  // Enter presses the focused button
    QTRY_VERIFY(second.isNull());
    QCOMPARE(form->NewestAboutWindow(), nullptr);
    QVERIFY(form->isVisible());
    QCOMPARE(form->DisplayText(), std::string(" 5 "));
    // The title bar's close button closes only that window too.
    QPointer<AboutWindow> third = PressF1(*form);
    QVERIFY(third);
    third->close();
    QTRY_VERIFY(third.isNull());
    QVERIFY(form->isVisible());
  }

  // A box raised from an about window (a paste too long for a number) gives
  // the keyboard back to that window when it closes, not to its owner.
  void boxGivesTheAboutWindowBack() {
    auto form = OpenForm();
    QPointer<AboutWindow> about = PressF1(*form);
    QVERIFY(about);
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890123456"));
    BoxCloser closer(Qt::Key_Return);
    QTest::keyClick(about->Memo(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(closer.box().seen);
    QTRY_COMPARE(QApplication::activeWindow(), about.data());
    QCOMPARE(QApplication::focusWidget(), about->Memo());
  }

  // Closing the main window ends the event loop at once, about windows open
  // or not; they go with the main window.
  void closingTheMainWindowEndsTheProgram() {
    auto form = OpenForm();
    QPointer<AboutWindow> about = PressF1(*form);
    QVERIFY(about);
    bool quitting = false;
    const QMetaObject::Connection watch =
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quitting = true; });
    QTimer::singleShot(0, form.get(), [&] { form->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    const int status = QApplication::exec();
    disconnect(watch);
    QCOMPARE(status, 0);
    QVERIFY(quitting);
    QVERIFY(about.isNull() || !about->isVisible());
    form.reset();
    QVERIFY(about.isNull());
  }
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
