// What a dua card does besides opening and closing: Copy puts the dua's
// texts on the clipboard.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class Clipboard;

class DuaCardActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  // `clipboard` null: the system clipboard.
  explicit DuaCardActions(Clipboard* clipboard, QObject* parent = nullptr);
  static DuaCardActions* create(QQmlEngine* qml, QJSEngine* js);

  // Puts the copy text of a dua with these texts on the clipboard and returns it.
  Q_INVOKABLE QString copy(const QString& arabic, const QString& transliteration, const QString& translation,
                           const QString& source);

 private:
  Clipboard* clipboard_;
};

}  // namespace kaltor
