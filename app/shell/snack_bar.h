// The one app-wide snack bar: messages are queued and shown one at a time,
// each for its own duration.
#pragma once

#include <QtQml/qqmlregistration.h>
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
  Q_PROPERTY(bool visible READ isVisible NOTIFY currentChanged FINAL)
  Q_PROPERTY(QString text READ text NOTIFY currentChanged FINAL)
  Q_PROPERTY(Tone tone READ tone NOTIFY currentChanged FINAL)
  Q_PROPERTY(bool floating READ floating NOTIFY currentChanged FINAL)
  Q_PROPERTY(int pending READ pending NOTIFY currentChanged FINAL)
  Q_PROPERTY(int serial READ serial NOTIFY currentChanged FINAL)
 public:
  // What a message reports, which sets its colours (the host picks them
  // from the theme).
  enum Tone {
    Neutral,  // the inverse surface
    Success,  // AppTheme.success
    Error,    // AppTheme.error: the account screens' failures
    Failure,  // AppTheme.errorSnackBar: failed list and collection changes
  };
  Q_ENUM(Tone)

  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit SnackBar(QObject* parent);
  static SnackBar* create(QQmlEngine* qml, QJSEngine* js);

  Q_INVOKABLE void show(const QString& text, kaltor::SnackBar::Tone tone = Neutral, int durationMs = 4000,
                        bool floating = true);
  // Hides the shown message; the next queued one follows.
  Q_INVOKABLE void dismiss();
  // Drops every message.
  Q_INVOKABLE void clear();

  // Tells the user that a change they made could not be stored: `text` in
  // the failure tone for 3 s, in the snack bar of the engine that made
  // `context` (or its nearest ancestor that an engine made, or an engine
  // itself). Nothing happens outside an engine.
  static void showNotSaved(QObject* context, const QString& text);

  bool isVisible() const { return visible_; }
  QString text() const { return current_.text; }
  Tone tone() const { return current_.tone; }
  bool floating() const { return current_.floating; }
  int pending() const { return static_cast<int>(queue_.size()); }
  int serial() const { return serial_; }

 signals:
  void currentChanged();
  // A message has come on screen.
  void presented(const QString& text);

 private:
  struct Message {
    QString text;
    Tone tone = Neutral;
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
