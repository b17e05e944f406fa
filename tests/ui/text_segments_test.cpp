// What an assistive tool gets when it asks a field for a piece of its text:
// the words a listener expects, every boundary type at, before and after
// every offset, and an empty piece for an offset outside the text; first on
// the rules alone, then on the running window's own fields.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <climits>

#include "WindowTesting.h"
#include "ui/accessible/TextSegments.h"
#include "ui/window/AboutWindow.h"

using pcalc::ui::FindSegment;
using pcalc::ui::Relative;
using pcalc::ui::TextSegment;
using namespace pcalc::ui::testing;

namespace {

constexpr QAccessible::TextBoundaryType kTypes[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

QString Piece(const QString& text, TextSegment s) {
  return s.start < 0 ? QStringLiteral("<none>") : text.mid(s.start, s.end - s.start);
}

// Every answer of a text interface is a piece of its text, and every offset
// inside the text is in the piece at it, and an offset outside gets nothing;
// without `ownRules` (the toolkit's own about text) only the first holds.
void CheckEveryQuery(QAccessibleTextInterface& reader, const QString& what, bool ownRules = true) {
  const QString text = reader.text(0, reader.characterCount());
  const int size = static_cast<int>(text.size());
  for (const QAccessible::TextBoundaryType type : kTypes) {
    for (int offset = -2; offset <= size + 2; ++offset) {
      const QString where =
          QStringLiteral("%1, type %2, offset %3").arg(what).arg(type).arg(offset);
      int start = 0, end = 0;
      const QString at = reader.textAtOffset(offset, type, &start, &end);
      if (ownRules && offset >= 0 && offset < size)
        QVERIFY2(start <= offset && offset < end, qPrintable(where));
      else if (ownRules && offset != size)
        QVERIFY2(at.isEmpty(), qPrintable(where + QStringLiteral(": not empty")));
      if (start >= 0) QCOMPARE(at, text.mid(start, end - start));
      const QString before = reader.textBeforeOffset(offset, type, &start, &end);
      if (start >= 0 && ownRules) {
        QVERIFY2(end <= qMax(offset, 0), qPrintable(where + QStringLiteral(": before")));
        QCOMPARE(before, text.mid(start, end - start));
      }
      const QString after = reader.textAfterOffset(offset, type, &start, &end);
      if (start >= 0 && ownRules) {
        QVERIFY2(start > offset, qPrintable(where + QStringLiteral(": after")));
        QCOMPARE(after, text.mid(start, end - start));
      }
    }
  }
}

}  // namespace

class TextSegmentsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The words of each text, as the pieces that follow one another: the
  // piece at each offset, and the ones before and after it.
  void words_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    const auto row = [](const char* what, const char* text, QStringList words) {
      QTest::newRow(what) << QString::fromUtf8(text) << words;
    };
    row("the start", " 0 ", {" 0 "});
    row("a sign and a point", "-12.5", {"-", "12", ".", "5"});
    row("a blank sign", " 37.5", {" 37", ".", "5"});
    row("a trailing point", " 12.", {" 12", "."});
    row("17 characters", "-FEDCBA987654.321", {"-", "FEDCBA987654", ".", "321"});
    row("a paste with blanks and Cyrillic", "  ab  Привет,мир 1.5\t x",
        {"  ab  ", "Привет", ",", "мир ", "1", ".", "5\t ", "x"});
    row("a mark outside the basic plane", "a\U0001F600b", {"a", "\U0001F600", "b"});
    row("a combining mark", "и\u0306й", {"и\u0306й"});
    row("blanks only", "   ", {"   "});
  }

  void words() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(words.join(QString()), text);  // the table's own check
    int start = 0;
    for (qsizetype w = 0; w < words.size(); ++w) {
      const int end = start + static_cast<int>(words[w].size());
      for (int offset = start; offset < end; ++offset) {
        const auto find = [&](Relative where) {
          return Piece(text, FindSegment(text, offset, QAccessible::WordBoundary, where));
        };
        const QString at = QStringLiteral("offset %1").arg(offset);
        QVERIFY2(find(Relative::kAt) == words[w],
                 qPrintable(at + QStringLiteral(": ") + find(Relative::kAt)));
        QCOMPARE(find(Relative::kBefore), w > 0 ? words[w - 1] : QStringLiteral("<none>"));
        QCOMPARE(find(Relative::kAfter),
                 w + 1 < words.size() ? words[w + 1] : QStringLiteral("<none>"));
      }
      start = end;
    }
    const int size = static_cast<int>(text.size());
    QCOMPARE(Piece(text, FindSegment(text, size, QAccessible::WordBoundary, Relative::kAt)),
             QStringLiteral("<none>"));
    QCOMPARE(Piece(text, FindSegment(text, size, QAccessible::WordBoundary, Relative::kBefore)),
             words.back());
  }

  // A character outside the basic plane is one character, never half of one.
  void characters() {
    const QString text = QString::fromUtf8("1\U0001F6002");
    const auto at = [&](int offset, Relative where) {
      return Piece(text, FindSegment(text, offset, QAccessible::CharBoundary, where));
    };
    QCOMPARE(at(0, Relative::kAt), QStringLiteral("1"));
    QCOMPARE(at(1, Relative::kAt), QString::fromUtf8("\U0001F600"));
    QCOMPARE(at(2, Relative::kAt), QString::fromUtf8("\U0001F600"));
    QCOMPARE(at(3, Relative::kBefore), QString::fromUtf8("\U0001F600"));
    QCOMPARE(at(0, Relative::kAfter), QString::fromUtf8("\U0001F600"));
    QCOMPARE(at(2, Relative::kAfter), QStringLiteral("2"));
    QCOMPARE(at(4, Relative::kBefore), QStringLiteral("2"));
    QCOMPARE(at(4, Relative::kAt), QStringLiteral("<none>"));
  }

  // A field holds one line, and a point is a radix point, not a full stop.
  void wholeLine() {
    const QString text = QStringLiteral(" 12.5");
    for (const QAccessible::TextBoundaryType type :
         {QAccessible::SentenceBoundary, QAccessible::LineBoundary, QAccessible::ParagraphBoundary,
          QAccessible::NoBoundary}) {
      for (int offset = 0; offset <= 5; ++offset) {
        QCOMPARE(Piece(text, FindSegment(text, offset, type, Relative::kAt)), text);
        QCOMPARE(Piece(text, FindSegment(text, offset, type, Relative::kBefore)),
                 QStringLiteral("<none>"));
        QCOMPARE(Piece(text, FindSegment(text, offset, type, Relative::kAfter)),
                 QStringLiteral("<none>"));
      }
    }
  }

  void outsideTheText() {
    for (const QString& text : {QString(), QStringLiteral(" 0 ")}) {
      for (const int offset : {INT_MIN, -1, static_cast<int>(text.size()) + 1, INT_MAX}) {
        for (const QAccessible::TextBoundaryType type : kTypes) {
          for (const Relative where : {Relative::kAt, Relative::kBefore, Relative::kAfter})
            QCOMPARE(FindSegment(text, offset, type, where), TextSegment{});
        }
      }
    }
  }

  // The window's own texts, each in the states that matter: every query of
  // every type at every offset answers (the toolkit's own answer never
  // returned for a text that starts with a blank).
  void windowFields() {
    auto form = OpenForm();
    const auto checkFields = [&](const QString& state) {
      for (const char* name : {"StaticText1", "StaticText2", "StaticText3"}) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Static(*form, name));
        QVERIFY(field->textInterface() != nullptr);
        CheckEveryQuery(*field->textInterface(), state + QLatin1Char(' ') + QLatin1String(name));
        if (QTest::currentTestFailed()) return;
      }
    };
    checkFields(QStringLiteral("at start"));
    Type(*form, "-9.5");
    checkFields(QStringLiteral("a signed number with a point"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("  12 абв  ").repeated(1000) +
                                          QString::fromUtf8("конец 7"));
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    checkFields(QStringLiteral("a long paste"));
    form->OpenAboutWindow();
    QAccessibleInterface* about =
        QAccessible::queryAccessibleInterface(form->NewestAboutWindow()->Memo());
    QVERIFY(about != nullptr && about->textInterface() != nullptr);
    CheckEveryQuery(*about->textInterface(), QStringLiteral("the about text"), false);
  }
};

QTEST_MAIN(TextSegmentsTest)
#include "text_segments_test.moc"
