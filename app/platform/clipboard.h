// Puts text on the system clipboard.
#pragma once

#include <QObject>
#include <QString>

namespace kaltor {

class Clipboard : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Replaces the clipboard's text. Needs a QGuiApplication; without one the
  // call is logged and does nothing.
  Q_INVOKABLE virtual void copyText(const QString& text);
};

}  // namespace kaltor
