#include "guides/main_screen_guides.h"

#include "content/athkaar_type.h"
#include "guides/tutorial_controller.h"
#include "shell/guide_hooks.h"
#include "shell/main_screen_controller.h"
#include "shell/sheet_stack.h"

#include <QQmlEngine>

#include <utility>

namespace kaltor {

namespace {
constexpr int kQuranGuideSurahNumber = 2;

// The sections whose guides start by themselves, in the order of their waits.
constexpr AthkaarType kGuidedSections[] = {AthkaarType::athkaar, AthkaarType::readQuran, AthkaarType::duas};

// The index of `section`'s wait; -1 for a section without a guide.
int waitIndex(int section) {
  for (std::size_t i = 0; i < std::size(kGuidedSections); ++i) {
    if (static_cast<int>(kGuidedSections[i]) == section) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

MainScreenGuides::MainScreenGuides(QObject* parent) : QObject(parent) {
  for (std::size_t i = 0; i < waits_.size(); ++i) {
    QTimer& timer = waits_[i];
    timer.setSingleShot(true);
    timer.setInterval(kFirstVisitDelayMs);
    const int section = static_cast<int>(kGuidedSections[i]);
    connect(&timer, &QTimer::timeout, this, [this, section] { firstVisitWaitEnded(section); });
  }
}

MainScreenGuides::~MainScreenGuides() {
  if (shown_) endGuideOfHiddenScreen();
}

QTimer* MainScreenGuides::firstVisitWait(int section) {
  const int i = waitIndex(section);
  return i < 0 ? nullptr : &waits_[i];
}

bool MainScreenGuides::firstVisitWaitRunning(int section) const {
  const int i = waitIndex(section);
  return i >= 0 && waits_[i].isActive();
}

void MainScreenGuides::endFirstVisitWait(int section) {
  QTimer* timer = firstVisitWait(section);
  if (!timer || !timer->isActive()) return;
  timer->stop();
  firstVisitWaitEnded(section);
}

void MainScreenGuides::startFirstVisitWait(int section) {
  if (QTimer* timer = firstVisitWait(section)) timer->start();
}

// A wait ended: its guide starts (unforced: only when not seen) if the home
// screen is still on screen, still shows that section and no guide runs.
void MainScreenGuides::firstVisitWaitEnded(int section) {
  if (!screen_ || !tutorial_ || !shown_ || tutorial_->active()) return;
  if (screen_->sectionValue() != section) return;
  switch (static_cast<AthkaarType>(section)) {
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
}

void MainScreenGuides::setScreen(MainScreenController* screen) {
  if (screen_ == screen) return;
  screen_ = screen;
  emit screenChanged();
}

QObject* MainScreenGuides::sheets() const { return sheets_.data(); }
void MainScreenGuides::setSheets(QObject* sheets) {
  auto* s = qobject_cast<SheetStack*>(sheets);
  if (sheets_ == s) return;
  sheets_ = s;
  emit sheetsChanged();
}

QObject* MainScreenGuides::tutorialObject() const { return tutorial_.data(); }
void MainScreenGuides::setTutorialObject(QObject* tutorial) {
  auto* t = qobject_cast<TutorialController*>(tutorial);
  if (tutorial_ == t) return;
  if (tutorial_) disconnect(tutorial_, nullptr, this, nullptr);
  tutorial_ = t;
  // Requests are taken only once this home screen has been on screen; an
  // earlier one waits for screenShown().
  if (tutorial_) {
    connect(tutorial_, &TutorialController::requested, this, [this] {
      if (firstShown_) takeRequest();
    });
  }
  emit tutorialChanged();
}

GuideHooks* MainScreenGuides::hooks(GuideHooks::Section section) const {
  if (hooksLookup_) return hooksLookup_(section);
  return GuideHooks::find(qmlEngine(this), section);
}

GuideEnv MainScreenGuides::env() const {
  QPointer<const MainScreenGuides> self(this);
  GuideEnv e;
  e.hooks = [self](GuideHooks::Section section) -> GuideHooks* { return self ? self->hooks(section) : nullptr; };
  e.openSheets = [self]() { return self && self->sheets_ ? self->sheets_->count() : 0; };
  e.closeTopSheet = [self]() {
    if (self && self->sheets_) self->sheets_->closeTop();
  };
  return e;
}

void MainScreenGuides::afterFrame(std::function<void()> f) { QTimer::singleShot(0, this, std::move(f)); }

void MainScreenGuides::showSection(int section) {
  if (screen_ && screen_->sectionValue() != section) screen_->showSectionForGuide(section);
}

void MainScreenGuides::watchFailures() {
  // A section that cannot do a step's action ends the guide instead of
  // leaving the overlay over a broken screen.
  for (const GuideHooks::Section name : {GuideHooks::Athkaar, GuideHooks::Quran, GuideHooks::Duas}) {
    if (GuideHooks* h = hooks(name)) {
      connect(h, &GuideHooks::failed, this, &MainScreenGuides::sectionFailed, Qt::UniqueConnection);
    }
  }
}

void MainScreenGuides::sectionFailed() {
  if (tutorial_ && tutorial_->active()) tutorial_->abort();
}

void MainScreenGuides::startAthkaarGuide(bool force) {
  if (!tutorial_) return;
  if (force) showSection(static_cast<int>(AthkaarType::athkaar));
  GuideHooks* h = hooks(GuideHooks::Athkaar);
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
  if (!hooks(GuideHooks::Quran)) return;
  watchFailures();
  const GuideEnv e = env();
  tutorial_->start(TutorialId::quran, buildQuranTutorialSteps(kQuranGuideSurahNumber, e), force, [e] {
    if (GuideHooks* h = e.hooks(GuideHooks::Quran)) emit h->stopAutoscroll();
    if (e.openSheets() > 0) e.closeTopSheet();
    if (GuideHooks* h = e.hooks(GuideHooks::Quran)) emit h->closeSurah();
  });
}

void MainScreenGuides::startDuasGuide(bool force) {
  if (!tutorial_) return;
  if (force) showSection(static_cast<int>(AthkaarType::duas));
  if (!hooks(GuideHooks::Duas)) return;
  watchFailures();
  const GuideEnv e = env();
  tutorial_->start(TutorialId::duas, buildDuasTutorialSteps(e), force, [e] {
    if (e.openSheets() > 0) e.closeTopSheet();
    if (GuideHooks* h = e.hooks(GuideHooks::Duas)) {
      emit h->setFirstCardExpanded(false);
      emit h->setShowCollections(false);
    }
  });
}

void MainScreenGuides::screenShown(const QVariant& tutorialQuery) {
  if (shown_) return;
  shown_ = true;
  emit shownChanged();
  const int section = screen_ ? screen_->sectionValue() : -1;
  if (firstShown_) {
    // Back on screen: the shown section's guide waits its full time again,
    // the athkaar guide's too when leaving ended it.
    if (section != static_cast<int>(AthkaarType::athkaar) || std::exchange(guideInterrupted_, false))
      startFirstVisitWait(section);
    return;
  }
  firstShown_ = true;
  const QString query = tutorialQuery.toString();
  if (query == QLatin1String("athkaar") || query == QLatin1String("tutorial_seen_athkaar")) {
    startAthkaarGuide(true);
  }
  if (tutorial_ && tutorial_->pendingRequestValue() != TutorialController::kNone) takeRequest();
  // The athkaar guide's wait runs once, from this first showing (it checks
  // the section when it ends); a section chosen before (the stored one)
  // starts its own wait now.
  startFirstVisitWait(static_cast<int>(AthkaarType::athkaar));
  if (section != static_cast<int>(AthkaarType::athkaar)) startFirstVisitWait(section);
}

void MainScreenGuides::screenHidden() {
  if (!shown_) return;
  shown_ = false;
  endGuideOfHiddenScreen();
  emit shownChanged();
}

// A guide runs over this screen only: another page over it or in its place
// (a link, the back key) ends it, undoing what its steps opened, and it
// stays unseen, to be offered again.
void MainScreenGuides::endGuideOfHiddenScreen() {
  if (!tutorial_ || !tutorial_->active()) return;
  guideInterrupted_ = true;
  tutorial_->abort();
}

void MainScreenGuides::sectionShown(int section) {
  const auto type = static_cast<AthkaarType>(section);
  if (type == AthkaarType::readQuran && pendingQuranGuide_) {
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
  // The Quran and duas guides wait 3 s from each visit of their section on
  // screen; one shown while the home screen is not on screen starts its wait
  // when the home screen is (screenShown).
  if (shown_ && type != AthkaarType::athkaar) startFirstVisitWait(section);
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
      afterFrame([this, quran, section] {
        if (!screen_) return;
        (quran ? pendingQuranGuide_ : pendingDuasGuide_) = true;
        emit pendingChanged();
        const bool alreadyShown = screen_->sectionValue() == section;
        // Shows the section and clears the surah request in both cases.
        screen_->showSectionForGuide(section);
        if (alreadyShown) sectionShown(section);  // no rebuild will come
      });
      break;
    }
    default:
      break;
  }
}

}  // namespace kaltor
