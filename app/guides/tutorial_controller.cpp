/*
 * Runs one guide at a time as a list of steps with an index, reports state through signals, and
 * works out where the card goes. Starting or moving to a step emits changed() first and then runs
 * that step's action, followed by a request to measure the target again, at once or after the
 * step's delay. A generation counter, raised by each start, move and end, lets late callbacks
 * notice that their step is gone. Ending runs the completion action before the steps are cleared,
 * and only finish() writes the seen flag. A guide asked for from elsewhere is kept apart from the
 * running one until it is taken.
 */
#include "guides/tutorial_controller.h"

#include "platform/preference_store.h"
#include "shell/announcer.h"
#include "shell/engine_singleton.h"
#include "shell/guide_state.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kaltor {

// These strings are stored keys: changing one makes its guide count as unseen again. screenShown()
// also compares the route's query with the athkaar key as a literal.
QString tutorialSeenKey(TutorialId id) {
  switch (id) {
    case TutorialId::athkaar:
      return QStringLiteral("tutorial_seen_athkaar");
    case TutorialId::quran:
      return QStringLiteral("tutorial_seen_quran");
    case TutorialId::duas:
      return QStringLiteral("tutorial_seen_duas");
  }
  return {};
}

QString tutorialTitle(TutorialId id) {
  switch (id) {
    case TutorialId::athkaar:
      // A free function has no tr() of its own, so the titles are translated in
      // TutorialController's context.
      return TutorialController::tr("Athkaar Guide");
    case TutorialId::quran:
      return TutorialController::tr("Quran Reader Guide");
    case TutorialId::duas:
      return TutorialController::tr("Duas Guide");
  }
  return {};
}

namespace {
std::optional<TutorialId> idFrom(int value);
}  // namespace

QString TutorialController::guideTitle(int id) {
  if (id < 0 || id > static_cast<int>(TutorialId::duas)) return {};
  return tutorialTitle(static_cast<TutorialId>(id));
}

namespace {
// Relies on the ids running from 0 without gaps up to duas; a guide added after duas needs this
// bound and the one in guideTitle() moved.
std::optional<TutorialId> idFrom(int value) {
  if (value < 0 || value > static_cast<int>(TutorialId::duas)) return std::nullopt;
  return static_cast<TutorialId>(value);
}
}  // namespace

TutorialCardPlacement placeTutorialCard(std::optional<QRectF> target, QSizeF window, qreal cardHeight) {
  using C = TutorialController;
  TutorialCardPlacement p;
  // A 400 wide window leaves 400 - 32 = 368, so the card gets its full 340 and x = 30; a 300 wide
  // one gives 268 and x = 16.
  const qreal width = std::max<qreal>(0, std::min(C::kCardMaxWidth, window.width() - 2 * C::kCardSideMargin));
  const qreal x = (window.width() - width) / 2;
  const qreal h = window.height();
  qreal y = (h - cardHeight) / 2;
  if (target) {
    const qreal top = target->top();
    const qreal bottom = target->bottom();
    // Equal room goes below. In an 800 high window, a target from 600 to 650 has 600 above and 150
    // below, so a 200 high card goes to y = 600 - 12 - 200 = 388. In the clamp below, 0 wins over
    // the bottom edge, so a card taller than the window keeps its top in view.
    if (top > h - bottom) {
      p.mode = TutorialCardPlacement::Mode::above;
      y = top - C::kCardGap - cardHeight;
    } else {
      p.mode = TutorialCardPlacement::Mode::below;
      y = bottom + C::kCardGap;
    }
    // Keep the card inside the window when the target leaves too little room.
    y = std::max<qreal>(0, std::min(y, h - cardHeight));
  }
  p.card = QRectF(x, y, width, cardHeight);
  return p;
}

qreal tutorialDotScrollTarget(int index, qreal viewportWidth, qreal maxExtent) {
  // With a viewport of 60, index 6 wants 60 - 30 + 12 = 42, cut to maxExtent if that is smaller;
  // index 0 wants -18 and stays at 0.
  const qreal wanted = index * 10.0 - viewportWidth / 2 + 12;
  return std::clamp<qreal>(wanted, 0, std::max<qreal>(0, maxExtent));
}

TutorialController::TutorialController(QObject* parent) : QObject(parent) {}

TutorialController* TutorialController::create(QQmlEngine* qml, QJSEngine*) { return forEngine(qml); }

TutorialController* TutorialController::forEngine(QQmlEngine* engine) {
  // Made on first use; the seen flags are kept in the engine's preferences
  // (those handed in later too), and the shell's GuideState follows whether
  // a guide runs.
  return engineSingleton<TutorialController>(engine, [engine](AppRoot& root) {
    auto* tutorial = new TutorialController(&root);
    tutorial->setPreferences(root.prefs());
    connect(&root, &AppRoot::servicesChanged, tutorial,
            [tutorial, r = &root] { tutorial->setPreferences(r->prefs()); });
    GuideState* state = GuideState::forEngine(engine);
    // Only later changes reach the state, as the connection copies nothing when it is made.
    connect(tutorial, &TutorialController::activeChanged, state,
            [tutorial, state] { state->setActive(tutorial->active()); });
    return tutorial;
  });
}

bool TutorialController::start(TutorialId id, QList<TutorialStep> steps, bool force, std::function<void()> onComplete) {
  if (steps.isEmpty()) return false;
  // Both refusals come before anything is touched, so a running guide goes on undisturbed when the
  // new one is turned down.
  if (!force && isSeen(id)) return false;
  // The replaced guide's completion still runs, so what it opened is undone;
  // it is not marked seen.
  if (auto done = std::exchange(onComplete_, nullptr)) done();
  ++generation_;
  current_ = id;
  steps_ = std::move(steps);
  index_ = 0;
  onComplete_ = std::move(onComplete);
  // Steps, index and completion are in place before the first signal, so listeners read the new
  // guide. When one guide replaces another, activeChanged stays silent and changed() carries the
  // news.
  setActive(true);
  emit changed();
  activateStep();
  return true;
}

bool TutorialController::startSteps(int id, const QVariantList& steps, bool force) {
  const auto tid = idFrom(id);
  if (!tid) return false;
  QList<TutorialStep> list;
  for (const QVariant& v : steps) {
    const QVariantMap m = v.toMap();
    list << TutorialStep{m.value(QStringLiteral("title")).toString(),
                         m.value(QStringLiteral("description")).toString(),
                         m.value(QStringLiteral("targetKey")).toString(),
                         {},
                         0};
  }
  return start(*tid, std::move(list), force);
}

bool TutorialController::isSeen(int id) const {
  const auto tid = idFrom(id);
  if (!tid || !prefs_) return false;
  return prefs_->getBool(tutorialSeenKey(*tid)).value_or(false);
}

void TutorialController::markSeen(TutorialId id) {
  if (prefs_) prefs_->setBool(tutorialSeenKey(id), true);
}

void TutorialController::next() {
  if (!active_) return;
  if (index_ < count() - 1) {
    ++index_;
    ++generation_;
    emit changed();
    activateStep();
  } else {
    finish();
  }
}

void TutorialController::previous() {
  // Going back runs the earlier step's action again and undoes nothing, so each action must cope
  // with what later steps left behind.
  if (!active_ || index_ <= 0) return;
  --index_;
  ++generation_;
  emit changed();
  activateStep();
}

void TutorialController::finish() { end(true); }

void TutorialController::abort() { end(false); }

void TutorialController::end(bool markAsSeen) {
  // Makes a second end harmless: nothing runs and no signal is sent.
  if (!active_ && !current_) return;
  if (onComplete_) {
    // Cleared first, so a completion that ends the guide again runs nothing.
    auto done = std::exchange(onComplete_, nullptr);
    done();
  }
  if (current_ && markAsSeen) markSeen(*current_);
  ++generation_;
  steps_.clear();
  index_ = 0;
  current_.reset();
  setActive(false);
  emit changed();
}

void TutorialController::activateStep() {
  const TutorialStep* step = currentStep();
  if (!step || !step->beforeShow) return;
  const quint64 generation = generation_;
  const int delay = step->delayMs;
  // A copy: the action may start another guide, which replaces the steps.
  auto action = step->beforeShow;
  action();
  // The action itself may have moved on, ended or replaced the guide; the step that took over does
  // its own measuring.
  if (generation != generation_) return;
  if (delay <= 0) {
    emit remeasure();
    emit changed();
    return;
  }
  settling_ = true;
  settlingFor_ = generation;
  // If a step with a 300 ms delay is left after 100 ms, the generation no longer matches and the
  // timer does nothing. settling_ may then stay true, which is why stepSettling() also compares
  // settlingFor_.
  QTimer::singleShot(delay, this, [this, generation] {
    if (generation != generation_) return;
    settling_ = false;
    emit remeasure();
    emit changed();
  });
}

void TutorialController::request(int id) {
  // Holds one request: a newer one replaces it, and an unknown id clears it.
  pending_ = idFrom(id);
  emit changed();
  emit requested();
}

int TutorialController::takePendingRequest() {
  const int value = pendingRequestValue();
  pending_.reset();
  return value;
}

namespace {
TutorialCardPlacement placeFor(const QRectF& target, qreal windowWidth, qreal windowHeight, qreal cardHeight) {
  std::optional<QRectF> rect;
  // A rectangle without width or height counts as no target, which centres the card.
  if (target.width() > 0 && target.height() > 0) rect = target;
  return placeTutorialCard(rect, QSizeF(windowWidth, windowHeight), cardHeight);
}
}  // namespace

QRectF TutorialController::cardRect(const QRectF& target, qreal windowWidth, qreal windowHeight,
                                    qreal cardHeight) const {
  return placeFor(target, windowWidth, windowHeight, cardHeight).card;
}

QString TutorialController::cardPlacement(const QRectF& target, qreal windowWidth, qreal windowHeight,
                                          qreal cardHeight) const {
  switch (placeFor(target, windowWidth, windowHeight, cardHeight).mode) {
    case TutorialCardPlacement::Mode::above: return QStringLiteral("above");
    case TutorialCardPlacement::Mode::below: return QStringLiteral("below");
    case TutorialCardPlacement::Mode::centred: break;
  }
  return QStringLiteral("centred");
}

const TutorialStep* TutorialController::currentStep() const {
  if (!active_ || index_ < 0 || index_ >= steps_.size()) return nullptr;
  // Points into steps_, so it must not be kept across anything that can replace or clear the list.
  return &steps_[index_];
}

QString TutorialController::title() const {
  const auto* s = currentStep();
  return s ? s->title : QString();
}
QString TutorialController::description() const {
  const auto* s = currentStep();
  return s ? s->description : QString();
}
QString TutorialController::spokenStep() const {
  const auto* s = currentStep();
  if (!s) return QString();
  QStringList parts{tr("Step %1 of %2").arg(index_ + 1).arg(count()), s->title, s->description};
  // A guide with a single step is on its last step from the start, so no change of the button is
  // announced.
  if (last() && count() > 1) parts.append(tr("Next is now Done"));
  return Announcer::sentences(parts);
}
QString TutorialController::targetKey() const {
  const auto* s = currentStep();
  return s ? s->targetKey : QString();
}

void TutorialController::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  emit activeChanged();
}

}  // namespace kaltor
