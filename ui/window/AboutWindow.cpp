// The about window: its text, its memo and its OK button.
#include "ui/window/AboutWindow.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "ui/keyboard/KeyRouting.h"
#include "ui/platform/Platform.h"
#include "ui/window/Design.h"
#include "ui/window/WindowPlace.h"

namespace pcalc::ui {

namespace {

constexpr QRect kMemoGeometry(0, 0, 393, 329);
constexpr QRect kButtonGeometry(160, 344, 75, 25);

// Never smaller than the controls need, whatever the frame.
constexpr QSize kLeastClient(kMemoGeometry.right() + 1, kButtonGeometry.bottom() + 1);

// The text's lines are broken as the design's face breaks them in the memo's
// width; a wider face (Tahoma, a Linux sans) is drawn narrower so that none
// wraps, rather than push the last lines below the field.
void FitLines(QPlainTextEdit& memo) {
  // The room a line has: inside the frame and the document's margins, less a
  // pixel for the cursor at a line's end.
  const qreal room = memo.contentsRect().width() - 2 * memo.document()->documentMargin() - 1;
  const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
  QFont tight = memo.font();
  // Narrowed whole (the font engine draws the face narrower), a percent at a
  // time, measured again: spacing the letters closer would be rounded per
  // glyph and open gaps inside words.
  for (int stretch = 100; stretch > 50;) {
    const QFontMetricsF metrics(tight);
    qreal widest = 0;
    for (const QString& line : lines)
      widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= room) break;
    stretch = std::min(stretch - 1, static_cast<int>(std::floor(stretch * room / widest)));
    tight.setStretch(stretch);
  }
  if (tight != memo.font()) memo.setFont(tight);
}

}  // namespace

const QString& AboutWindow::AboutText() {
  static const QString text = QStringLiteral(
      "Курсовая работа по дисциплине «Современные технологии \n"
      "программирования»\n"
      "8 семестр\n"
      "  на тему\n"
      "Проектирование и реализация программ  в технологии \"абстрактных \n"
      "типов данных\"\n"
      "\n"
      "Вариант 4.\n"
      "\n"
      "Тип числа - действительное в системе счисления с основанием от 2 до 16\n"
      "\n"
      "Прецеденты 1-5\n"
      "\n"
      "Операнды могут браться из памяти и из буфера\n"
      "\n"
      "История - нет\n"
      "\n"
      "Настройки - да\n"
      "\n"
      "\n"
      "Разработал: ____________\n"
      "группа: _____________\n"
      "\n"
      "Проверил: ____________");
  return text;
}

AboutWindow::AboutWindow(QList<QKeySequence> ownerShortcuts, QWidget* owner)
    : QWidget(owner, Qt::Window), ownerShortcuts_(std::move(ownerShortcuts)) {
  setAttribute(Qt::WA_DeleteOnClose);  // closed is gone: the next one is new
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("О программе"));
  setFont(design::Font());

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setGeometry(kMemoGeometry);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setTabChangesFocus(true);  // Tab goes on to the button
  memo_->setPlainText(AboutText());
  FitLines(*memo_);
  // A reader says the name, then the line at the caret only: the description
  // tells that a whole text follows, which the arrows or say-all read.
  memo_->setAccessibleName(QStringLiteral("Текст о программе"));
  memo_->setAccessibleDescription(QStringLiteral("Многострочный текст, 24 строки"));
  memo_->installEventFilter(this);

  okButton_ = new QPushButton(QStringLiteral("OK;)"), this);
  okButton_->setObjectName(QStringLiteral("Button1"));
  okButton_->setGeometry(kButtonGeometry);
  okButton_->setAutoDefault(false);
  okButton_->setDefault(false);
  okButton_->installEventFilter(this);
  connect(okButton_, &QPushButton::clicked, this, &AboutWindow::OkClicked);

  setTabOrder(memo_, okButton_);
  memo_->setFocus();
  // The designed outer size with the frame round it, inside the screen. The
  // owner's frame stands in until this window's own is drawn.
  PlaceFrame(
      *this,
      [this](const QMargins& frame) {
        const QSize outer = kOuterSize.shrunkBy(frame).expandedTo(kLeastClient).grownBy(frame);
        return KeptInside(QRect(design::kWindowPosition, outer), AvailableArea(*this));
      },
      owner != nullptr && owner->isVisible()
          ? std::optional<QMargins>(platform::DrawnFrame(*owner->window()))
          : std::nullopt);
}

void AboutWindow::OkClicked() {
  close();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && event->type() == QEvent::ShortcutOverride) {
    // The memo would take Ctrl+C and Ctrl+V for itself; the calculator's menu
    // shortcuts are in force here, so leave them to the shortcut map.
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    if (ownerShortcuts_.contains(pressed)) {
      event->ignore();
      return true;
    }
  }
  if (watched == okButton_ && event->type() == QEvent::KeyPress) {
    // Enter presses the focused button, as in the main window; Space does anyway.
    auto* key = static_cast<QKeyEvent*>(event);
    if (RouteKey(key->key(), key->modifiers(), key->text(), key->nativeVirtualKey(), Focus::kKey)
            .action == KeyRoute::Action::kPressFocused) {
      okButton_->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pcalc::ui
