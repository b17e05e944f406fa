// The window's design as the program holds it, for the window scripts, so
// that none of them keeps a copy: the client area's size, where the windows
// open, each key's rectangle and caption (ui/keyboard/KeyTable.cpp), and the about
// window's OK button and outer size. Prints one JSON object; needs no display.
//
//   design_table
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <cstdio>

#include "engine/Command.h"
#include "ui/keyboard/KeyTable.h"
#include "ui/window/AboutWindow.h"
#include "ui/window/Design.h"

namespace {

QJsonArray Rect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  namespace design = pcalc::ui::design;

  QJsonObject keys;
  for (const pcalc::ui::KeyDesign& key : pcalc::ui::Keys()) {
    const std::string_view caption = pcalc::Caption(key.command);
    keys.insert(
        QLatin1String(key.objectName),
        QJsonObject{{QStringLiteral("rect"), Rect(key.geometry)},
                    {QStringLiteral("caption"),
                     QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))}});
  }
  // The button's place as the about window puts it, with no owner to frame.
  const pcalc::ui::AboutWindow about({}, nullptr);
  const QJsonObject table{
      {QStringLiteral("client"),
       QJsonArray{design::kClientSize.width(), design::kClientSize.height()}},
      {QStringLiteral("window_position"),
       QJsonArray{design::kWindowPosition.x(), design::kWindowPosition.y()}},
      {QStringLiteral("keys"), keys},
      {QStringLiteral("about_ok"), Rect(about.OkButton()->geometry())},
      {QStringLiteral("about_outer"), QJsonArray{pcalc::ui::AboutWindow::kOuterSize.width(),
                                                 pcalc::ui::AboutWindow::kOuterSize.height()}},
  };
  const QByteArray json = QJsonDocument(table).toJson(QJsonDocument::Compact);
  std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}
