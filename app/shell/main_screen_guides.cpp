/*
 * Starts the guides of the athkaar, Quran and duas sections: after a delay on a visit, from the
 * route, or on request. Nothing starts before firstFrame(); a request that comes earlier stays
 * with the tutorial controller until then. A requested Quran or duas guide sets a pending flag,
 * has its section shown, and starts once sectionShown() reports that section. Each start method
 * reads the section's hooks, builds the steps and hands them to the tutorial controller. Those
 * steps reach back into the screen only through GuideEnv.
 */
#include "main_screen_guides.h"

#include "content/athkaar_type.h"
#include "guide_hooks.h"
#include "main_screen_controller.h"
#include "sheet_stack.h"
#include "tutorial_controller.h"

#include <QQmlEngine>

namespace kaltor {

namespace {
const QString kAthkaar = QStringLiteral("athkaar");
const QString kQuran = QStringLiteral("quran");
const QString kDuas = QStringLiteral("duas");
constexpr int kQuranGuideSurahNumber = 2;
}  // namespace

MainScreenGuides::MainScreenGuides(QObject* parent) : QObject(parent) {
  autoStart_.setSingleShot(true);
  autoStart_.setInterval(kFirstVisitDelayMs);
  // All is checked again here because things may have changed during the delay. Going from duas to
  // athkaar, for example, doesn't restart the timer: autoStartSection_ is still duas, the shown
  // section is athkaar, and no guide starts.
  connect(&autoStart_, &QTimer::timeout, this, [this] {
    if (!screen_ || !tutorial_ || tutorial_->active()) return;
    const int shown = screen_->sectionValue();
    if (shown != autoStartSection_) return;
    switch (static_cast<AthkaarType>(shown)) {
      case AthkaarType::athkaar:
        startAthkaarGuide(false);
        break;
      case AthkaarType::readQuran:
        startQuranGuide(false);
        break;
      case AthkaarType::duas:
        startDuasGuide(false);
        break;
      default:
        break;
    }
  });
}

void MainScreenGuides::setScreen(MainScreenController* screen) {
  if (screen_ == screen) return;
  screen_ = screen;
  emit screenChanged();
}

QObject* MainScreenGuides::sheets() const { return sheets_.data(); }
void MainScreenGuides::setSheets(QObject* sheets) {
  // An object of another type casts to null and so clears the link, like passing null.
  auto* s = qobject_cast<SheetStack*>(sheets);
  if (sheets_ == s) return;
  sheets_ = s;
  emit sheetsChanged();
}

QObject* MainScreenGuides::tutorialObject() const { return tutorial_.data(); }
void MainScreenGuides::setTutorialObject(QObject* tutorial) {
  auto* t = qobject_cast<TutorialController*>(tutorial);
  if (tutorial_ == t) return;
  // Without this a replaced controller's requests would still trigger takeRequest() on the new
  // one.
  if (tutorial_) disconnect(tutorial_, nullptr, this, nullptr);
  tutorial_ = t;
  // Requests are taken only once this home screen has shown its first frame;
  // an earlier one waits for firstFrame().
  if (tutorial_) {
    connect(tutorial_, &TutorialController::requested, this, [this] {
      if (firstFrameSeen_) takeRequest();
    });
  }
  emit tutorialChanged();
}

GuideHooks* MainScreenGuides::hooks(const QString& section) const {
  // A lookup that has been set replaces the engine's registry entirely, even when it returns null.
  if (hooksLookup_) return hooksLookup_(section);
  return GuideHooks::find(qmlEngine(this), section);
}

GuideEnv MainScreenGuides::env() const {
  // The closures are copied into the tutorial's steps and may outlive this object. The guarded
  // pointer then makes them give null hooks, zero sheets or do nothing. Hooks are looked up at
  // each call, so a section built anew is found.
  QPointer<const MainScreenGuides> self(this);
  GuideEnv e;
  e.hooks = [self](const QString& section) -> GuideHooks* { return self ? self->hooks(section) : nullptr; };
  e.openSheets = [self]() { return self && self->sheets_ ? self->sheets_->count() : 0; };
  e.closeTopSheet = [self]() {
    if (self && self->sheets_) self->sheets_->closeTop();
  };
  return e;
}

// Waits for the next turn of the event loop, not for a drawn frame. With `this` as context the
// call is dropped if this object is destroyed first.
void MainScreenGuides::afterFrame(std::function<void()> f) { QTimer::singleShot(0, this, std::move(f)); }

void MainScreenGuides::showSection(int section) {
  if (screen_ && screen_->sectionValue() != section) screen_->showSectionForGuide(section);
}

void MainScreenGuides::watchFailures() {
  // A section that cannot do a step's action ends the guide instead of
  // leaving the overlay over a broken screen.
  for (const QString& name : {kAthkaar, kQuran, kDuas}) {
    if (GuideHooks* h = hooks(name)) {
      // This runs at every guide start, and the unique connection keeps one failure from arriving
      // several times. It works only with a member function, so sectionFailed() can't become a
      // lambda.
      connect(h, &GuideHooks::failed, this, &MainScreenGuides::sectionFailed, Qt::UniqueConnection);
    }
  }
}

void MainScreenGuides::sectionFailed() {
  if (tutorial_ && tutorial_->active()) tutorial_->abort();
}

void MainScreenGuides::startAthkaarGuide(bool force) {
  if (!tutorial_) return;
  // A forced start brings its section up first; an unforced one takes the screen as it is. Without
  // hooks for the section, no guide starts.
  if (force) showSection(static_cast<int>(AthkaarType::athkaar));
  GuideHooks* h = hooks(kAthkaar);
  if (!h) return;
  const QVariantMap data = h->guideData();
  QList<qint64> repeats;
  for (const QVariant& v : data.value(QStringLiteral("morningRepeats")).toList()) repeats << v.toLongLong();
  if (repeats.isEmpty()) return;  // no morning items: no guide
  const bool hasSurahs = data.value(QStringLiteral("morningHasSurahs")).toBool();
  watchFailures();
  tutorial_->start(TutorialId::athkaar, buildAthkaarTutorialSteps(hasSurahs, repeats, env()), force);
}

void MainScreenGuides::startQuranGuide(bool force) {
  if (!tutorial_) return;
  if (force) showSection(static_cast<int>(AthkaarType::readQuran));
  if (!hooks(kQuran)) return;
  watchFailures();
  const GuideEnv e = env();
  // This callback undoes what the guide may have opened: autoscroll stops, at most one sheet
  // closes, then the surah under it. Each step looks its hooks up again, as the section may be
  // gone by then.
  tutorial_->start(TutorialId::quran, buildQuranTutorialSteps(kQuranGuideSurahNumber, e), force, [e] {
    if (GuideHooks* h = e.hooks(kQuran)) emit h->stopAutoscroll();
    if (e.openSheets() > 0) e.closeTopSheet();
    if (GuideHooks* h = e.hooks(kQuran)) emit h->closeSurah();
  });
}

void MainScreenGuides::startDuasGuide(bool force) {
  if (!tutorial_) return;
  if (force) showSection(static_cast<int>(AthkaarType::duas));
  if (!hooks(kDuas)) return;
  watchFailures();
  const GuideEnv e = env();
  tutorial_->start(TutorialId::duas, buildDuasTutorialSteps(e), force, [e] {
    if (e.openSheets() > 0) e.closeTopSheet();
    if (GuideHooks* h = e.hooks(kDuas)) {
      emit h->setFirstCardExpanded(false);
      emit h->setShowCollections(false);
    }
  });
}

void MainScreenGuides::firstFrame(const QVariant& tutorialQuery) {
  if (firstFrameSeen_) return;
  // Set before anything else, so that requests arriving from here on are taken at once. The
  // route's guide goes first, then a waiting request, then the timer, which does nothing if a
  // guide is active when it fires.
  firstFrameSeen_ = true;
  const QString query = tutorialQuery.toString();
  if (query == QLatin1String("athkaar") || query == QLatin1String("tutorial_seen_athkaar")) {
    startAthkaarGuide(true);
  }
  if (tutorial_ && tutorial_->pendingRequestValue() != TutorialController::kNone) takeRequest();
  if (screen_) scheduleAutoStart(screen_->sectionValue());
}

void MainScreenGuides::scheduleAutoStart(int section) {
  const auto type = static_cast<AthkaarType>(section);
  if (type != AthkaarType::athkaar && type != AthkaarType::readQuran && type != AthkaarType::duas) {
    autoStart_.stop();
    return;
  }
  autoStartSection_ = section;
  // One timer serves all sections, and starting it again restarts the delay, so only the last
  // scheduled section counts.
  autoStart_.start();
}

void MainScreenGuides::sectionShown(int section) {
  const auto type = static_cast<AthkaarType>(section);
  if (type == AthkaarType::readQuran && pendingQuranGuide_) {
    // The flag is cleared before the start, so showing the section again won't repeat the guide.
    // The return skips the automatic start for this visit.
    pendingQuranGuide_ = false;
    emit pendingChanged();
    afterFrame([this] { startQuranGuide(true); });
    return;
  }
  if (type == AthkaarType::duas && pendingDuasGuide_) {
    pendingDuasGuide_ = false;
    emit pendingChanged();
    afterFrame([this] { startDuasGuide(true); });
    return;
  }
  // The athkaar guide's timer runs from the first frame (and checks the shown
  // section when it fires); the others start 3 s after their section is shown.
  if (firstFrameSeen_ && type != AthkaarType::athkaar) scheduleAutoStart(section);
}

void MainScreenGuides::takeRequest() {
  if (!tutorial_) return;
  const int id = tutorial_->takePendingRequest();
  switch (id) {
    case static_cast<int>(TutorialId::athkaar):
      afterFrame([this] { startAthkaarGuide(true); });
      break;
    case static_cast<int>(TutorialId::quran):
    case static_cast<int>(TutorialId::duas): {
      const bool quran = id == static_cast<int>(TutorialId::quran);
      const int section = static_cast<int>(quran ? AthkaarType::readQuran : AthkaarType::duas);
      // With athkaar shown, a Quran request sets the flag and changes the section, and
      // sectionShown() then starts the guide. If Quran is already shown, the section wouldn't
      // change and the flag would wait on, hence the direct call.
      afterFrame([this, quran, section] {
        (quran ? pendingQuranGuide_ : pendingDuasGuide_) = true;
        emit pendingChanged();
        if (screen_ && screen_->sectionValue() == section) {
          sectionShown(section);  // already shown: no rebuild will come
        } else if (screen_) {
          screen_->showSectionForGuide(section);
        }
      });
      break;
    }
    default:
      break;
  }
}

}  // namespace kaltor
