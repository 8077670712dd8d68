/*
 * Steps through queued messages with one single-shot timer. show() presents at once when idle; the
 * timeout or a caller runs dismiss(), which presents the next message or, with none left,
 * announces the hidden state.
 */
#include "shell/snack_bar.h"

#include "shell/app_root.h"
#include "shell/engine_singleton.h"

#include <QQmlEngine>

#include <algorithm>

namespace kaltor {

SnackBar* SnackBar::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<SnackBar>(qml); }

SnackBar::SnackBar(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnackBar::dismiss);
}

void SnackBar::show(const QString& text, Tone tone, int durationMs, bool floating) {
  // A duration of 0 or less becomes 1 ms.
  queue_.enqueue(Message{text, tone, std::max(durationMs, 1), floating});
  if (!visible_) {
    presentNext();
  } else {
    emit currentChanged();  // pending changed
  }
}

void SnackBar::showNotSaved(QObject* context, const QString& text) {
  if (AppRoot* root = AppRoot::forContext(context)) root->snackBar()->show(text, Failure, 3000, true);
}

void SnackBar::dismiss() {
  timer_.stop();
  if (!visible_) return;
  visible_ = false;
  current_ = Message{};
  presentNext();
}

void SnackBar::clear() {
  queue_.clear();
  timer_.stop();
  visible_ = false;
  current_ = Message{};
  emit currentChanged();
}

void SnackBar::presentNext() {
  if (queue_.isEmpty()) {
    emit currentChanged();
    return;
  }
  current_ = queue_.dequeue();
  visible_ = true;
  // Grows with each presented message, so two in a row with the same text can be told apart.
  ++serial_;
  timer_.start(current_.durationMs);
  emit currentChanged();
  emit presented(current_.text);
}

}  // namespace kaltor
