// Windows: the design's font asked for by name, the icon as drawn for each
// size in the program's icon resource, the Windows style's padding
// narrowed to the design's, the frame as the desktop draws it, and what an
// event changed raised as a UI Automation notification, which Windows screen
// readers speak wherever the focus is. The heap needs nothing.
#include <windows.h>
// clang-format off
#include <dwmapi.h>
#include <oleauto.h>
// clang-format on

#include <QAccessible>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>
#include <QWindow>
#include <cwchar>
#include <utility>

#include "ui/accessible/AccessibleEvents.h"
#include "ui/platform/Platform.h"

namespace pcalc::ui::platform {

namespace {

enum class Face { kMissing, kBitmapOnly, kScalable };

// Which forms GDI has of the face `family`: none, bitmaps only, or one that
// scales (TrueType or OpenType); asked of GDI itself, a few faces
// enumerated, no font matched.
Face FaceOf(const wchar_t* family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
  Face face = Face::kMissing;
  HDC context = GetDC(nullptr);
  EnumFontFamiliesExW(
      context, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) -> int {
        auto& face = *reinterpret_cast<Face*>(found);
        if ((type & TRUETYPE_FONTTYPE) != 0 || (type & RASTER_FONTTYPE) == 0)
          face = Face::kScalable;
        else if (face == Face::kMissing)
          face = Face::kBitmapOnly;
        return 1;
      },
      reinterpret_cast<LPARAM>(&face), 0);
  ReleaseDC(nullptr, context);
  return face;
}

}  // namespace

// The TrueType form of the design's font ("Microsoft Sans Serif", which real
// Windows has), the design's own name, then Tahoma, whose metrics are the
// nearest of the scalable faces; each only where the system has it. A
// bitmap-only "MS Sans Serif" (Windows' own, and Wine's, whose letters are
// spaced unevenly and whose 13-pixel size has lines 16 pixels apart, and
// which does not scale) is left out at every scale. Decided once: under Wine
// Qt's match of the bitmap face takes 13 ms, its search for the missing
// "Microsoft Sans Serif" 7 ms, asking GDI well under one.
QStringList FontFamilies() {
  static const QStringList families = [] {
    QStringList found;
    if (FaceOf(L"Microsoft Sans Serif") != Face::kMissing)
      found << QStringLiteral("Microsoft Sans Serif");
    if (FaceOf(L"MS Sans Serif") == Face::kScalable) found << QStringLiteral("MS Sans Serif");
    found << QStringLiteral("Tahoma");
    return found;
  }();
  return families;
}

namespace {

// The menu bar's style with a 4-px margin each side of a title, as under Fusion.
class MenuBarStyle final : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize item = QProxyStyle::sizeFromContents(type, option, size, widget);
    // The Windows style's 8 px a side would put "Справка" behind the extension button.
    if (type == CT_MenuBarItem && !size.isEmpty()) item.setWidth(size.width() + 8);
    return item;
  }
};

}  // namespace

void StyleMenuBar(QMenuBar& bar) {
  auto* style = new MenuBarStyle;
  style->setParent(&bar);
  bar.setStyle(style);
}

// The theme's content margins (3 px a side) leave a 25-px key too little for
// "Sqr": the caption may use the face up to the 1-px frame.
std::optional<QRect> KeyCaptionRect(const QRect& key) {
  return key.adjusted(1, 1, -1, -1);
}

// The sizes drawn for the icon resource that Windows itself shows in
// Explorer, each taken as drawn, so that the title bar's 16 px is the sharp
// one and not the large one scaled down. The compiled-in raster if the
// program carries no such resource.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
    auto* handle = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size, 0));
    if (handle == nullptr) continue;
    const QImage image = QImage::fromHICON(handle);
    DestroyIcon(handle);
    if (image.width() == size) icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) return QIcon(QPixmap(QStringLiteral(":/pcalc/io.github.pcalc.png")));
  return icon;
}

// Qt takes the sides and bottom of a Windows 10 frame for invisible resize
// borders and leaves them out. The desktop's own bounds of the frame are
// what is drawn; a desktop that gives none composes nothing (Wine) and draws
// the whole window, those borders included.
QMargins DrawnFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle == nullptr || handle->handle() == nullptr) return {};
  const auto hwnd = reinterpret_cast<HWND>(handle->winId());
  RECT frame{};
  RECT client{};
  POINT origin{0, 0};
  if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
    return handle->frameMargins();
  if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) &&
      !GetWindowRect(hwnd, &frame))
    return handle->frameMargins();
  const qreal ratio = handle->devicePixelRatio();
  const auto logical = [ratio](LONG pixels) { return qRound(static_cast<qreal>(pixels) / ratio); };
  return QMargins(logical(origin.x - frame.left), logical(origin.y - frame.top),
                  logical(frame.right - origin.x - client.right),
                  logical(frame.bottom - origin.y - client.bottom));
}

void UseOneHeap() {}

void TrimHeap() {}

void ChooseWindowSystem() {}

namespace {

// UI Automation's entry points, looked up when first needed: the
// notification came with Windows 10 1709, and Wine 8 has none.
struct Uia {
  using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
  // The provider, NotificationKind, NotificationProcessing, the text, an activity id.
  using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

  HostProviderFromHwnd hostProvider = nullptr;
  RaiseNotification raise = nullptr;

  static const Uia& Get() {
    static const Uia uia = [] {
      Uia found;
      if (HMODULE core = LoadLibraryW(L"UIAutomationCore.dll")) {
        const auto entry = [core](const char* name) {
          return reinterpret_cast<void*>(GetProcAddress(core, name));
        };
        found.hostProvider =
            reinterpret_cast<HostProviderFromHwnd>(entry("UiaHostProviderFromHwnd"));
        found.raise = reinterpret_cast<RaiseNotification>(entry("UiaRaiseNotificationEvent"));
      }
      return found;
    }();
    return uia;
  }
};

constexpr int kNotificationKindOther = 4;
constexpr int kImportantMostRecent = 1;  // a fast typist hears the last one

// Each utterance raised from the main window's own element, as a notification
// of kind Other, the newest replacing any still being spoken. Directly rather
// than through the toolkit, which drops every event until a client's first
// request and so would lose the state said at start.
class UiaNotifier final : public Notifier {
 public:
  explicit UiaNotifier(QWidget& window) : window_(&window) {}

  void Notify(const QString& said) override {
    // A test that records the events gets the notification as the event that
    // stands for it: a value change with a text.
    QAccessibleValueChangeEvent event(window_.data(), said);
    if (RecordAccessibleEvent(event)) return;
    // Only a real window has an element (the window tests run offscreen).
    if (!window_ || QGuiApplication::platformName() != QLatin1String("windows")) return;
    const Uia& uia = Uia::Get();
    if (uia.hostProvider == nullptr || uia.raise == nullptr) return;
    IUnknown* provider = nullptr;
    const auto hwnd = reinterpret_cast<HWND>(window_->winId());
    if (FAILED(uia.hostProvider(hwnd, &provider)) || provider == nullptr) return;
    BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(said.utf16()),
                                  static_cast<UINT>(said.size()));
    BSTR activity = SysAllocString(L"pcalc");
    uia.raise(provider, kNotificationKindOther, kImportantMostRecent, text, activity);
    SysFreeString(activity);
    SysFreeString(text);
    provider->Release();
  }
  // The state at start, as Orca says the window's description. Only then: on
  // a later activation (a box closed) the event's own notice follows at once
  // and would cut it off, or be cut off by it.
  void Activated(const QString& summary) override {
    if (std::exchange(started_, true)) return;
    Notify(summary);
  }
  // The toolkit's bridge skips an invisible child: nothing to offer there.
  QAccessibleInterface* StatusBarChild() const override { return nullptr; }
  // Raised whether or not a client listens yet: one that comes later (a
  // reader started after the program) can still be told what follows, and
  // raising to nobody costs next to nothing.
  bool Heard() const override { return true; }

 private:
  QPointer<QWidget> window_;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Notifier> MakeNotifier(QWidget& window, QAccessible::Id /*statusBar*/) {
  return std::make_unique<UiaNotifier>(window);
}

}  // namespace pcalc::ui::platform
