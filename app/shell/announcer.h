// What a screen reader says of a change that no move of the focus tells: a
// count, a result or an error, a result count, a guide's step, a prayer
// becoming current. Qt 6.4 has no announcement event, and its name and
// description change events reach Orca 43 without the new text; Orca speaks a
// notification that shows inside a status bar, wherever the focus is
// (AnnouncementRegion.qml shows one for each announcement). One per engine:
// AppRoot holds it.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class Announcer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The latest announcement; `serial` counts them, so the same words said
  // twice are two announcements.
  Q_PROPERTY(QString text READ text NOTIFY announced FINAL)
  Q_PROPERTY(int serial READ serial NOTIFY announced FINAL)
 public:
  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit Announcer(QObject* parent);
  static Announcer* create(QQmlEngine* qml, QJSEngine* js);

  // Says `text` (nothing for a blank one). What is said while the same event
  // is handled is said as one announcement, in order: a reader that is still
  // busy with one when the next comes would read the later words twice.
  Q_INVOKABLE void say(const QString& text);
  // Says the parts as sentences (see sentences()), in one announcement.
  Q_INVOKABLE void sayAll(const QStringList& parts) { say(sentences(parts)); }
  // Says `text` through the announcer of the engine that made `context`
  // (see AppRoot::forContext); nothing outside an engine.
  static void sayFrom(QObject* context, const QString& text);

  // The parts as one text of sentences: each part that does not end as a
  // sentence gets a full stop, so that a reader pauses between them.
  static QString sentences(const QStringList& parts);

  QString text() const { return text_; }
  int serial() const { return serial_; }

 signals:
  void announced();

 private:
  void flush();

  QStringList pending_;
  QString text_;
  int serial_ = 0;
  QTimer flushTimer_;
};

}  // namespace kaltor
