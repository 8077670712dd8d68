// The state of the prayer times view: the start rule, the location flow, the
// calculation of today's and tomorrow's times, the madhab choice and every
// value the view shows at the current moment (refreshed once a second).
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <functional>
#include <optional>

#include "prayer/location_access_flow.h"
#include "prayer/prayer_calculator.h"
#include "prayer/prayer_day_model.h"
#include "prayer/prayer_schedule.h"

namespace kaltor {

class Clock;
class LocationService;
class PreferenceStore;

class PrayerTimesController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
  // The place is known but today has no times there: errorText says so, and
  // the view keeps its header (with the madhab choice) instead of "Retry".
  Q_PROPERTY(bool calculationFailed READ calculationFailed NOTIFY stateChanged FINAL)
  Q_PROPERTY(bool hasTimes READ hasTimes NOTIFY stateChanged FINAL)
  Q_PROPERTY(QString madhab READ madhabKey NOTIFY madhabChanged FINAL)
  Q_PROPERTY(QString madhabLabel READ madhabLabel NOTIFY madhabChanged FINAL)
  Q_PROPERTY(bool use24Hour READ use24Hour WRITE setUse24Hour NOTIFY use24HourChanged FINAL)
  // Values of the moment, refreshed on every tick.
  Q_PROPERTY(bool hasNextPrayer READ hasNextPrayer NOTIFY ticked FINAL)
  Q_PROPERTY(bool countdownVisible READ countdownVisible NOTIFY ticked FINAL)
  Q_PROPERTY(QString countdownText READ countdownText NOTIFY ticked FINAL)
  Q_PROPERTY(QString countdownPrayerName READ countdownPrayerName NOTIFY ticked FINAL)
  Q_PROPERTY(double countdownProgress READ countdownProgress NOTIFY ticked FINAL)
  Q_PROPERTY(QString nextPrayerLabel READ nextPrayerLabel NOTIFY ticked FINAL)
  Q_PROPERTY(QString nextPrayerTimeText READ nextPrayerTimeText NOTIFY ticked FINAL)
  Q_PROPERTY(bool forbiddenActive READ forbiddenActive NOTIFY ticked FINAL)
  Q_PROPERTY(QString forbiddenLabel READ forbiddenLabel NOTIFY ticked FINAL)
  Q_PROPERTY(QString forbiddenRemainingText READ forbiddenRemainingText NOTIFY ticked FINAL)
  Q_PROPERTY(QString forbiddenEndText READ forbiddenEndText NOTIFY ticked FINAL)
  // The lists; their rows change in place as the day goes on.
  Q_PROPERTY(kaltor::PrayerDayModel* rows READ rows CONSTANT FINAL)
  Q_PROPERTY(kaltor::ForbiddenTimesModel* forbiddenTimes READ forbiddenTimes CONSTANT FINAL)

 public:
  explicit PrayerTimesController(QObject* parent = nullptr);
  ~PrayerTimesController() override;

  // The services; without a clock the system clock is used, without a zone
  // the system's. Without a call the installed services are used at start.
  void setServices(LocationService* location, PreferenceStore* prefs, const Clock* clock = nullptr);
  void setTimeZone(const QTimeZone& zone) { zone_ = zone; }

  bool active() const { return active_; }
  void setActive(bool active);

  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  bool calculationFailed() const { return calculationFailed_; }
  bool hasTimes() const { return schedule_.has_value(); }
  AsrMadhab madhab() const { return madhab_; }
  QString madhabKey() const;
  QString madhabLabel() const;
  bool use24Hour() const { return use24Hour_; }
  void setUse24Hour(bool value);

  const std::optional<PrayerSchedule>& schedule() const { return schedule_; }
  // How many loads have started; only the latest one may apply its result.
  quint64 generation() const { return generation_; }
  bool tickerRunning() const { return ticker_.isActive(); }

  bool hasNextPrayer() const;
  bool countdownVisible() const;
  QString countdownText() const;
  QString countdownPrayerName() const;
  double countdownProgress() const;
  QString nextPrayerLabel() const;
  QString nextPrayerTimeText() const;
  bool forbiddenActive() const;
  QString forbiddenLabel() const;
  QString forbiddenRemainingText() const;
  QString forbiddenEndText() const;
  PrayerDayModel* rows() { return &rows_; }
  ForbiddenTimesModel* forbiddenTimes() { return &forbiddenTimes_; }

  // One tick: the lists take the values of the moment, then `ticked`.
  // The ticker calls it once a second while times are loaded.
  void refresh();

  // Entrance of block `index` at controller value `value` (0..1): the
  // block's own interval, eased (with overshoot for the countdown block).
  Q_INVOKABLE static double staggeredEntrance(double value, int index, bool overshoot);

  // Start: reads the stored madhab, then loads.
  Q_INVOKABLE void start();
  // The location flow and the calculation; also "Retry".
  Q_INVOKABLE void loadPrayerTimes();
  // The madhab dialog's answer ("hanafi" or "shafi"); an empty text is a
  // dialog closed without a choice. The same choice writes nothing.
  Q_INVOKABLE void chooseMadhab(const QString& key);
  // The location dialog's answer.
  Q_INVOKABLE void answerLocationDialog(bool allow);

 signals:
  void activeChanged();
  void stateChanged();
  void madhabChanged();
  void use24HourChanged();
  void ticked();
  // A load ended with the day's page: its times, or the word that this
  // place has none today. The view plays its entrance.
  void pageLoaded();
  // The flow asks the user through the explanatory dialog.
  void locationDialogRequested(int icon, const QString& message);
  // What a screen reader was told while the view is shown: a prayer time
  // that began, a window without prayer that began or ended.
  void spoken(const QString& text);

 private:
  QDateTime now() const;
  void applyFailure(const QString& text);
  // Says what changed since the last tick of the same day's times.
  void sayChanges();
  void applyNoTimesToday();
  void applyPosition(const GeoPosition& position);
  QList<PrayerDayRow> dayRows(const QDateTime& at) const;
  QList<ForbiddenTimeRow> forbiddenTimeRows() const;

  bool servicesSet_ = false;
  LocationService* location_ = nullptr;
  PreferenceStore* prefs_ = nullptr;
  const Clock* clock_ = nullptr;
  QTimeZone zone_ = QTimeZone::systemTimeZone();

  bool active_ = false;
  // What the last tick showed, once times were loaded (for sayChanges).
  bool shownKnown_ = false;
  QString shownCurrent_;
  QString shownForbidden_;
  bool notStarted_ = true;
  bool loading_ = true;
  QString errorText_;
  bool calculationFailed_ = false;
  AsrMadhab madhab_ = AsrMadhab::hanafi;
  bool use24Hour_ = false;
  std::optional<PrayerSchedule> schedule_;
  quint64 generation_ = 0;
  QTimer ticker_;
  PrayerDayModel rows_;
  ForbiddenTimesModel forbiddenTimes_;
  LocationAccessSession locationAccess_;
};

}  // namespace kaltor
