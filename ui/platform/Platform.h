// What the window does differently from one system to another, as one small
// interface: each system's answers are in a file of their own
// (PlatformLinux.cpp, PlatformWindows.cpp), and ui/CMakeLists.txt builds the
// one for the system built for. Nothing else in ui/ asks which system it is.
#pragma once

#include <QAccessible>
#include <QIcon>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QMenuBar;
class QWidget;
QT_END_NAMESPACE

namespace pcalc::ui::platform {

// The font families asked for the design's "MS Sans Serif", in order.
QStringList FontFamilies();

// The menu bar's look, once it exists.
void StyleMenuBar(QMenuBar& bar);

// Where a key `key` (its rectangle) draws its caption, when the key paints
// the caption itself; nullopt where the style's own push button is right.
std::optional<QRect> KeyCaptionRect(const QRect& key);

// The program's icon, in every size it is drawn at that the system can show.
QIcon ProgramIcon();

// The frame the system draws round the top-level `window`'s client area, as
// the user sees it; none before the window is shown.
QMargins DrawnFrame(const QWidget& window);

// The heap: one for every thread (before the application object exists),
// and its free pages handed back to the system.
void UseOneHeap();
void TrimHeap();

// Before the application object exists: the window system Qt is to use where
// the user has chosen none (QT_QPA_PLATFORM, -platform).
void ChooseWindowSystem();

// Carries what an event changed, in words, to the system's screen readers,
// wherever the focus is.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // One utterance, never empty.
  virtual void Notify(const QString& said) = 0;
  // The main window has become active; `summary` is the whole state.
  virtual void Activated(const QString& summary) = 0;
  // The status bar's one child, or null for none.
  virtual QAccessibleInterface* StatusBarChild() const = 0;
  // True when someone may hear what the notifier is given.
  virtual bool Heard() const = 0;
};

// The notifier of the main window `window`, whose status bar is `statusBar`
// (the accessible that a reader's "read status bar" finds).
std::unique_ptr<Notifier> MakeNotifier(QWidget& window, QAccessible::Id statusBar);

}  // namespace pcalc::ui::platform
