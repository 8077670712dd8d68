/*
 * Runs the prayer times view from its first activation to the update once a second. Activation
 * queues start, which settles the services and the madhab and begins a load; the location flow
 * then answers with a position or a failure. A position becomes a schedule and sets the ticker
 * going, and each tick updates both lists, emits ticked and announces what changed. The getters
 * for values of the moment compute them from the schedule and the clock on each read, and give
 * empty or neutral values while there is no schedule.
 */
#include "prayer/prayer_times_controller.h"

#include "shell/snack_bar.h"

#include <QEasingCurve>
#include <QLocale>
#include <QPointF>
#include <QQmlEngine>

#include <algorithm>

#include <utility>

#include "platform/app_services.h"
#include "platform/clock.h"
#include "platform/location_service.h"
#include "prayer/madhab_store.h"
#include "prayer/prayer_format.h"
#include "shell/announcer.h"
#include "shell/app_root.h"

namespace kaltor {

namespace {

// Only marked for translation here; applyNoTimesToday looks it up with tr when the text is needed.
const char* const kNoTimesToday = QT_TR_NOOP("Prayer times can't be calculated for this place today.");

bool systemUses24Hour() {
  const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
  // Qt writes the AM/PM marker of a time format with the letter A: "h:mm AP" gives false, "HH:mm"
  // true.
  return !format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

const SystemClock& systemClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace

PrayerTimesController::PrayerTimesController(QObject* parent)
    : QObject(parent),
      use24Hour_(systemUses24Hour()),
      locationAccess_(this, LocationFlowTexts::prayerTimes(),
                      [this](int icon, const QString& message) { emit locationDialogRequested(icon, message); }) {
  // Only set up here; applyPosition starts the ticker once there is a schedule to show.
  ticker_.setInterval(1000);
  connect(&ticker_, &QTimer::timeout, this, &PrayerTimesController::refresh);
}

PrayerTimesController::~PrayerTimesController() = default;

void PrayerTimesController::setServices(LocationService* location, PreferenceStore* prefs, const Clock* clock) {
  location_ = location;
  prefs_ = prefs;
  clock_ = clock;
  // Set even if the pointers are null, so that start does not replace them with the installed
  // services.
  servicesSet_ = true;
}

// Reads the clock anew on each call, so a method that needs the moment twice takes it once and
// reuses it.
QDateTime PrayerTimesController::now() const { return (clock_ ? *clock_ : systemClock()).now(); }

void PrayerTimesController::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  emit activeChanged();
  // Only the first activation starts a load; later changes just switch the flag and leave the
  // ticker alone. The queued call runs from the event loop, so services set right after this
  // setter are still used.
  if (active_ && notStarted_) {
    notStarted_ = false;
    QMetaObject::invokeMethod(this, &PrayerTimesController::start, Qt::QueuedConnection);
  }
}

void PrayerTimesController::setUse24Hour(bool value) {
  if (value == use24Hour_) return;
  use24Hour_ = value;
  emit use24HourChanged();
  // Rebuilds the rows' texts in the new format and emits ticked, the signal on which the other
  // time texts are read again.
  refresh();
}

QString PrayerTimesController::madhabKey() const { return MadhabStore::keyOf(madhab_); }
QString PrayerTimesController::madhabLabel() const { return MadhabStore::labelOf(madhab_); }

double PrayerTimesController::staggeredEntrance(double value, int index, bool overshoot) {
  // Block 2 runs from 0.12 to 0.57, so value 0.3 is (0.3 - 0.12) / 0.45 = 0.4 of its way. Starts
  // are capped at 0.6, which makes blocks from index 10 on enter together, and the end is cut from
  // 1.05 to 1 so that they too finish at value 1.
  const double start = std::clamp(0.06 * index, 0.0, 0.6);
  const double end = std::clamp(start + 0.45, 0.0, 1.0);
  const double progress = end > start ? std::clamp((value - start) / (end - start), 0.0, 1.0) : 1.0;
  QEasingCurve curve(QEasingCurve::BezierSpline);
  if (overshoot)
    curve.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
  else
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
  return curve.valueForProgress(progress);
}

void PrayerTimesController::start() {
  if (!servicesSet_) {
    // setServices also marks the services as set, so a second start keeps these.
    const AppServices installed = AppRoot::servicesFor(qmlEngine(this));
    setServices(installed.location, installed.prefs, installed.clock);
  }
  // madhab_ begins as Hanafi, so only a stored Shafi has to change it. This comes before the load,
  // which calculates Asr with madhab_.
  if (MadhabStore(prefs_).load() == AsrMadhab::shafi && madhab_ != AsrMadhab::shafi) {
    madhab_ = AsrMadhab::shafi;
    emit madhabChanged();
  }
  loadPrayerTimes();
}

// Leaves the schedule and the ticker as they are, so times loaded earlier stay until the new
// outcome arrives.
void PrayerTimesController::loadPrayerTimes() {
  ++generation_;
  locationAccess_.start(location_, [this](LocationAccessFlow::Outcome outcome, std::optional<GeoPosition> position) {
    // Success without a position is treated as a failure, because the position is dereferenced
    // below.
    if (outcome != LocationAccessFlow::Outcome::success || !position) {
      applyFailure(locationAccess_.failureText(outcome));
      return;
    }
    applyPosition(*position);
  });
}

void PrayerTimesController::answerLocationDialog(bool allow) { locationAccess_.answerDialog(allow); }

// Does not touch schedule_ or the ticker: after a failed reload the earlier times remain beside
// the error text. An empty text is replaced, so the view has a message to show.
void PrayerTimesController::applyFailure(const QString& text) {
  loading_ = false;
  errorText_ = text.isEmpty() ? LocationFlowTexts::prayerTimes().noPosition : text;
  calculationFailed_ = false;
  emit stateChanged();
}

// The sun does not rise, set or climb high enough here today for all six
// times. That is no failure of the location: the view keeps the header, so
// another madhab can be chosen, and offers no "Retry", which could not help.
void PrayerTimesController::applyNoTimesToday() {
  // Times from an earlier load do not hold for this place or madhab, so they are dropped before
  // stateChanged makes the view read hasTimes again.
  ticker_.stop();
  schedule_.reset();
  loading_ = false;
  errorText_ = tr(kNoTimesToday);
  calculationFailed_ = true;
  emit stateChanged();
  emit pageLoaded();
}

void PrayerTimesController::applyPosition(const GeoPosition& position) {
  const auto parameters = CalculationParameters::muslimWorldLeague(madhab_);
  const Coordinates coordinates{position.latitude, position.longitude};
  // "Tomorrow" is the next local calendar date: now + 24 h would skip or
  // repeat a date on the days the clocks change.
  const QDate today = now().toTimeZone(zone_).date();
  PrayerCalculator::Failure failure{};
  auto todayTimes = PrayerCalculator::timesFor(coordinates, today, parameters, zone_, &failure);
  if (!todayTimes) {
    // A position that is no place on the earth is no position.
    if (failure == PrayerCalculator::Failure::invalidInput)
      applyFailure(LocationFlowTexts::prayerTimes().noPosition);
    else
      applyNoTimesToday();
    return;
  }
  // Without tomorrow's times (the next day has none here) today's still
  // stand; after Isha there is then no countdown.
  auto tomorrowTimes = PrayerCalculator::timesFor(coordinates, today.addDays(1), parameters, zone_);
  // todayTimes was tested above and can be unwrapped; tomorrowTimes is handed on as an optional
  // that may be empty.
  schedule_.emplace(std::move(*todayTimes), std::move(tomorrowTimes));
  shownKnown_ = false;  // a new day's times: their state is what the page shows
  loading_ = false;
  errorText_.clear();
  calculationFailed_ = false;
  emit stateChanged();
  emit pageLoaded();
  // The first timeout comes a second later, so refresh fills the lists and the values of the
  // moment right away. On a reload, start() begins the second anew.
  ticker_.start();
  refresh();
}

void PrayerTimesController::chooseMadhab(const QString& key) {
  // Each branch below sets this or returns, so it is not read unset.
  AsrMadhab chosen;
  if (key == QLatin1String("shafi"))
    chosen = AsrMadhab::shafi;
  else if (key == QLatin1String("hanafi"))
    chosen = AsrMadhab::hanafi;
  else
    return;  // closed without a choice
  if (chosen == madhab_) return;
  // A failed save does not stop the change: the choice still applies to the load below.
  if (!MadhabStore(prefs_).save(chosen))
    SnackBar::showNotSaved(this, PrayerTimesController::tr("Could not save the Asr calculation"));
  madhab_ = chosen;
  emit madhabChanged();
  loadPrayerTimes();
}

// ---- values of the moment ----

bool PrayerTimesController::hasNextPrayer() const { return schedule_ && schedule_->nextPrayerTime(now()).has_value(); }

// A tick does not move the schedule on to a new day. From Isha on the target therefore stays
// tomorrow's Fajr, and once that has passed the comparison hides the countdown.
bool PrayerTimesController::countdownVisible() const {
  if (!schedule_) return false;
  const QDateTime at = now();
  const auto next = schedule_->nextPrayerTime(at);
  return next && at.toMSecsSinceEpoch() < next->toMSecsSinceEpoch();
}

QString PrayerTimesController::countdownText() const {
  if (!schedule_) return QString();
  const QDateTime at = now();
  const auto next = schedule_->nextPrayerTime(at);
  if (!next) return QString();
  return formatCountdown(next->toMSecsSinceEpoch() - at.toMSecsSinceEpoch());
}

QString PrayerTimesController::countdownPrayerName() const {
  return schedule_ ? schedule_->countdownPrayerName(now()) : QStringLiteral("Fajr");
}

double PrayerTimesController::countdownProgress() const {
  return schedule_ ? schedule_->countdownProgress(now()) : 0.0;
}

QString PrayerTimesController::nextPrayerLabel() const {
  return schedule_ ? schedule_->nextPrayerLabel(now()) : QString();
}

QString PrayerTimesController::nextPrayerTimeText() const {
  if (!schedule_) return QString();
  const auto next = schedule_->nextPrayerTime(now());
  return next ? formatPrayerTime(*next, use24Hour_) : QString();
}

bool PrayerTimesController::forbiddenActive() const {
  if (!schedule_) return false;
  const QDateTime at = now();
  const auto window = schedule_->forbiddenWindow(at);
  // The card is empty once its end has passed, even before the next tick.
  return window && at.toMSecsSinceEpoch() < window->endsAt.toMSecsSinceEpoch();
}

QString PrayerTimesController::forbiddenLabel() const {
  if (!schedule_) return QString();
  const auto window = schedule_->forbiddenWindow(now());
  return window ? window->label : QString();
}

QString PrayerTimesController::forbiddenRemainingText() const {
  if (!schedule_) return QString();
  const QDateTime at = now();
  const auto window = schedule_->forbiddenWindow(at);
  // The window ends after `at`, so something is left; in its last second the text reads 0 min 00
  // s.
  return window ? formatForbiddenRemaining(window->endsAt.toMSecsSinceEpoch() - at.toMSecsSinceEpoch()) : QString();
}

QString PrayerTimesController::forbiddenEndText() const {
  if (!schedule_) return QString();
  const auto window = schedule_->forbiddenWindow(now());
  return window ? tr("Ends at ") + formatPrayerTime(window->endsAt, use24Hour_) : QString();
}

// Lists come first, so whoever reacts to ticked finds their rows up to date. The row builders
// dereference schedule_ without a test and rely on this one; ticked is emitted either way.
void PrayerTimesController::refresh() {
  if (schedule_) {
    rows_.update(dayRows(now()));
    forbiddenTimes_.update(forbiddenTimeRows());
  }
  emit ticked();
  sayChanges();
}

// Compares the current prayer and the forbidden window with those recorded on the previous tick
// and speaks only the difference. The first pass after a load just records, so opening the page
// announces nothing. Recording goes on while the view is inactive, so changes from that time are
// not spoken late.
void PrayerTimesController::sayChanges() {
  if (!schedule_) {
    shownKnown_ = false;
    return;
  }
  const QDateTime at = now();
  const QString current = prayerEventName(schedule_->today().currentEvent(at));
  const QString forbidden = forbiddenActive() ? forbiddenLabel() : QString();
  QStringList parts;
  if (shownKnown_ && active_) {
    if (current != shownCurrent_ && !current.isEmpty()) {
      parts.append(tr("%1 has begun").arg(current));
      if (hasNextPrayer()) parts.append(tr("Next: %1 at %2").arg(nextPrayerLabel(), nextPrayerTimeText()));
    }
    // Both checks can add to one message: when Maghrib begins, the after-Asr window ends, and the
    // text names Maghrib, the next prayer and that prayer is allowed again. Passing straight from
    // one window into another names just the new one.
    if (forbidden != shownForbidden_) {
      if (!forbidden.isEmpty())
        parts << tr("Prayer not allowed") << forbidden << forbiddenEndText();
      else
        parts.append(tr("Prayer is allowed again"));
    }
  }
  // Recorded before the signal goes out, so a handler that calls refresh does not cause the same
  // announcement twice.
  shownKnown_ = true;
  shownCurrent_ = current;
  shownForbidden_ = forbidden;
  const QString text = Announcer::sentences(parts);
  if (text.isEmpty()) return;
  emit spoken(text);
  Announcer::sayFrom(this, text);
}

// Takes the moment as a parameter so that the flags of all rows agree with each other.
QList<PrayerDayRow> PrayerTimesController::dayRows(const QDateTime& at) const {
  QList<PrayerDayRow> out;
  const PrayerDayTimes& today = schedule_->today();
  const QString current = prayerEventName(today.currentEvent(at));
  const QString next = prayerEventName(today.nextEvent(at));
  int index = 0;
  for (PrayerEvent event : PrayerDayTimes::kEvents) {
    const QString name = prayerEventName(event);
    const QDateTime time = today.timeOf(event);
    PrayerDayRow row;
    row.name = name;
    row.time = formatPrayerTime(time, use24Hour_);
    row.icon = prayerIcon(name);
    row.accent = prayerColor(name);
    row.isCurrent = name == current;
    row.isNext = name == next;
    // A time that has come is passed unless it is the current one: from the
    // minute that Dhuhr shares with Asr, Asr is current and Dhuhr passed.
    row.isPassed = time.toMSecsSinceEpoch() <= at.toMSecsSinceEpoch() && !row.isCurrent;
    row.isFirst = index == 0;
    // Relies on kEvents having six entries; adding an event there means changing this number.
    row.isLast = index == 5;
    out.append(row);
    ++index;
  }
  return out;
}

QList<ForbiddenTimeRow> PrayerTimesController::forbiddenTimeRows() const {
  const PrayerDayTimes& today = schedule_->today();
  // The icon follows the English title; the row shows its translation.
  const auto tile = [this](const char* title, const QDateTime& time, const QString& note) {
    return ForbiddenTimeRow{tr(title), formatPrayerTime(time, use24Hour_), note,
                            forbiddenTileIcon(QString::fromUtf8(title))};
  };
  // The rows depend only on the schedule, the time format and the translation, so an ordinary tick
  // yields the same ones. QT_TR_NOOP passes the English title on unchanged, as tile needs it for
  // the icon.
  return {tile(QT_TR_NOOP("Sunrise"), today.sunrise, tr("Prayer allowed 15 min after")),
          tile(QT_TR_NOOP("Summit (solar noon)"), schedule_->solarNoon(), tr("±5 min")),
          tile(QT_TR_NOOP("Sunset"), today.maghrib, tr("Same as Maghrib"))};
}

}  // namespace kaltor
