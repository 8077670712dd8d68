// What a screen reader is told of items nobody can see. Sections are built
// and kept hidden, and every item made in them names itself once its
// bindings run: hundreds of name, description and state changes at a start
// or a section's first build. Orca queues each such change and, past a
// hundred waiting, drops the events that follow as a deluge, the
// announcement of what the user just did among them. The filter holds these
// changes back while the item is hidden and tells them just before the item
// shows, so a reader that cached the item's old words reads the new ones
// when it presents the item. Everything else (an item made, shown, hidden or
// destroyed, text, focus) passes at once.
#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>

namespace kaltor {

class AccessibleEventFilter {
 public:
  using Sink = std::function<void(QAccessibleEvent*)>;
  explicit AccessibleEventFilter(Sink sink) : sink_(std::move(sink)) {}

  // Passes `event` to the sink, now or, for a hidden item's change, just
  // before the item shows.
  void handle(QAccessibleEvent* event);

  // The filter in front of the platform's accessibility bridge for as long
  // as one Installation lives (one per application root; they nest).
  class Installation {
   public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
  };

 private:
  struct Held {
    QPointer<QObject> object;
    bool name = false;
    bool description = false;
    quint64 states = 0;  // the bits of QAccessible::State that changed
    bool value = false;
    QVariant lastValue;
  };
  void tellHeld(QObject* object);
  void forgetDestroyed();

  Sink sink_;
  QHash<QObject*, Held> held_;
  qsizetype forgetAt_ = 256;
};

}  // namespace kaltor
