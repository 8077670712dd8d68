// The one app-wide snack bar: messages are queued and shown one at a time,
// each for its own duration.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class SnackBar : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool visible READ isVisible NOTIFY currentChanged)
  Q_PROPERTY(QString text READ text NOTIFY currentChanged)
  Q_PROPERTY(QColor color READ color NOTIFY currentChanged)
  Q_PROPERTY(bool hasColor READ hasColor NOTIFY currentChanged)
  Q_PROPERTY(bool floating READ floating NOTIFY currentChanged)
  Q_PROPERTY(int pending READ pending NOTIFY currentChanged)
  Q_PROPERTY(int serial READ serial NOTIFY currentChanged)
 public:
  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit SnackBar(QObject* parent);
  static SnackBar* create(QQmlEngine* qml, QJSEngine* js);

  // An invalid or empty colour means the theme's inverse surface (chosen by the host).
  Q_INVOKABLE void show(const QString& text, const QColor& color = QColor(), int durationMs = 4000,
                        bool floating = true);
  // Hides the shown message; the next queued one follows.
  Q_INVOKABLE void dismiss();
  // Drops every message.
  Q_INVOKABLE void clear();

  bool isVisible() const { return visible_; }
  QString text() const { return current_.text; }
  QColor color() const { return current_.color; }
  bool hasColor() const { return current_.color.isValid(); }
  bool floating() const { return current_.floating; }
  int pending() const { return static_cast<int>(queue_.size()); }
  int serial() const { return serial_; }

 signals:
  void currentChanged();

 private:
  struct Message {
    QString text;
    QColor color;
    int durationMs = 4000;
    bool floating = true;
  };
  void presentNext();

  QQueue<Message> queue_;
  Message current_;
  bool visible_ = false;
  int serial_ = 0;
  QTimer timer_;
};

}  // namespace kaltor
