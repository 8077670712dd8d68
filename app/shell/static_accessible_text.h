// The text interface of an accessible element that shows a text and takes
// no editing: no selection, no caret, and its whole text in one language,
// said as the text attribute "language:<language>" (an empty language says
// none). What a subclass does not draw itself (character boxes, points,
// scrolling) it may leave as it is here.
#pragma once

#include <QAccessible>
#include <QString>

namespace kaltor {

class StaticAccessibleText : public QAccessibleTextInterface {
 public:
  // The whole text, and its language.
  virtual QString content() const = 0;
  virtual QString contentLanguage() const = 0;

  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString all = content();
    if (endOffset < 0 || endOffset > all.size()) endOffset = static_cast<int>(all.size());
    if (startOffset < 0 || startOffset >= endOffset) return QString();
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(content().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    const QString language = contentLanguage();
    return language.isEmpty() ? QString() : QStringLiteral("language:%1;").arg(language);
  }
};

}  // namespace kaltor
