// Glyphs of the bundled Material Icons font, picked by the icon's name (its
// ligature name). Code points come from the font's ligature table
// (fonts/icons.json); a name missing there is drawn through the font's own
// ligature, which gives the same glyph when the font is loaded.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class Icons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString family READ family CONSTANT)
 public:
  explicit Icons(QObject* parent);
  static Icons* create(QQmlEngine* qml, QJSEngine* js);

  // Reads {"name": code point} (a number, or hex text such as "e8b8").
  // Returns the number of names read; 0 when the file is missing or broken.
  int loadTable(const QString& path);

  QString family() const { return QStringLiteral("Material Icons"); }
  Q_INVOKABLE QString glyph(const QString& name) const;
  Q_INVOKABLE bool hasCodePoint(const QString& name) const { return codePoints_.contains(name); }
  // Icons that point in a direction are mirrored in right-to-left layouts.
  Q_INVOKABLE bool isDirectional(const QString& name) const;

 private:
  QHash<QString, char32_t> codePoints_;
};

}  // namespace kaltor
