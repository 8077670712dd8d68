// The icons of the screens. Screens name an icon by its code point in the
// icon font of the design (another build of the Material icon font than the
// bundled one): one table here gives each such code point the glyph of the
// bundled font that carries its meaning, so one code point always draws one
// glyph. The bundled glyph is found through the
// font's ligature table (fonts/icons.json): its name to its code point.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>

#include <span>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class Icons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString family READ family CONSTANT FINAL)
 public:
  // One icon: its code point in the design's icon font, the name of the
  // bundled glyph chosen for its meaning, and whether it points in a
  // direction (mirrored in right-to-left layouts).
  struct Entry {
    char32_t code;
    const char* name;
    bool directional;
  };
  static std::span<const Entry> table();
  // The entry of `code`; null when the table has none.
  static const Entry* entry(char32_t code);

  explicit Icons(QObject* parent);
  static Icons* create(QQmlEngine* qml, QJSEngine* js);

  // Reads the bundled font's ligature table {"name": code point} (a number,
  // or hex text such as "e8b8"). Returns the number of names read; 0 when
  // the file is missing or broken.
  int loadTable(const QString& path);

  QString family() const { return QStringLiteral("Material Icons"); }
  // The text that draws the icon of `code`: the bundled glyph's code point,
  // or its ligature name when the ligature table lacks it (the font then
  // draws the same glyph). Empty for a code point not in the table.
  Q_INVOKABLE QString glyph(int code) const;
  Q_INVOKABLE bool isDirectional(int code) const;

 private:
  QHash<QString, char32_t> codePoints_;
};

}  // namespace kaltor
