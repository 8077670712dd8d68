/*
 * Gathers spoken messages in a queue and publishes them as one text from a zero-interval timer.
 * say() cleans and queues words, then flush() joins them, raises the serial and emits announced().
 */
#include "shell/announcer.h"

#include "shell/app_root.h"
#include "shell/engine_singleton.h"

namespace kaltor {

Announcer* Announcer::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<Announcer>(qml); }

Announcer::Announcer(QObject* parent) : QObject(parent) {
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(0);
  connect(&flushTimer_, &QTimer::timeout, this, &Announcer::flush);
}

void Announcer::sayFrom(QObject* context, const QString& text) {
  if (AppRoot* root = AppRoot::forContext(context)) root->announcer()->say(text);
}

void Announcer::say(const QString& text) {
  const QString words = text.simplified();
  if (words.isEmpty()) return;
  pending_.append(words);
  // Starting a running timer restarts it, so several say() calls in one handler end in a single
  // flush() once control returns to the event loop.
  flushTimer_.start();
}

QString Announcer::sentences(const QStringList& parts) {
  QString joined;
  for (const QString& part : parts) {
    const QString words = part.simplified();
    if (words.isEmpty()) continue;
    if (!joined.isEmpty()) {
      // The stop goes in only when another part follows: "Saved" and "Done" give "Saved. Done".
      const QChar last = joined.back();
      if (last != u'.' && last != u'!' && last != u'?' && last != u':') joined += u'.';
      joined += u' ';
    }
    joined += words;
  }
  return joined;
}

void Announcer::flush() {
  if (pending_.isEmpty()) return;
  text_ = sentences(pending_);
  pending_.clear();
  ++serial_;
  emit announced();
}

}  // namespace kaltor
