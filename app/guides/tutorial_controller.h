// The app-wide guide state: which guide runs, its steps and the current one,
// the guides' seen flags, and a guide asked for by the settings screen that
// the home screen has not taken yet. The overlay (TutorialOverlay.qml) shows
// the current step; the card's buttons call next(), previous() and finish().
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class PreferenceStore;

enum class TutorialId { athkaar = 0, quran = 1, duas = 2 };

// The preference key of a guide's seen flag, and its title.
QString tutorialSeenKey(TutorialId id);
QString tutorialTitle(TutorialId id);

struct TutorialStep {
  QString title;
  QString description;
  QString targetKey;                 // empty: no target (centred card, no hole)
  std::function<void()> beforeShow;  // run when the step becomes current
  int delayMs = 0;                   // wait after beforeShow before measuring again
};

// Where the guide card goes relative to its target.
struct TutorialCardPlacement {
  enum class Mode { centred, above, below };
  Mode mode = Mode::centred;
  QRectF card;  // in window coordinates
};

// The card at most kCardMaxWidth wide with kCardSideMargin at each side,
// centred horizontally; vertically centred without a target, else 12 px above
// the target when there is more room above it than below, otherwise 12 px
// under it. The card is kept inside the window.
TutorialCardPlacement placeTutorialCard(std::optional<QRectF> target, QSizeF window, qreal cardHeight);
// The scroll offset that brings the current step dot towards the middle.
qreal tutorialDotScrollTarget(int index, qreal viewportWidth, qreal maxExtent);

class TutorialController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)
  Q_PROPERTY(int currentTutorial READ currentTutorialValue NOTIFY changed FINAL)
  Q_PROPERTY(int index READ index NOTIFY changed FINAL)
  Q_PROPERTY(int count READ count NOTIFY changed FINAL)
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
  Q_PROPERTY(QString targetKey READ targetKey NOTIFY changed FINAL)
  Q_PROPERTY(bool hasBack READ hasBack NOTIFY changed FINAL)
  Q_PROPERTY(bool last READ last NOTIFY changed FINAL)
  // The step as a screen reader says it: "Step 2 of 7. Choose Your Athkaar.
  // <description>", and on the last step that Next is now Done.
  Q_PROPERTY(QString spokenStep READ spokenStep NOTIFY changed FINAL)
  Q_PROPERTY(int pendingRequest READ pendingRequestValue NOTIFY changed FINAL)
  // True while the shown step's action has its time, before the target is
  // measured again.
  Q_PROPERTY(bool stepSettling READ stepSettling NOTIFY changed FINAL)
 public:
  static constexpr int kNone = -1;
  // The guides as QML and the settings screen name them (the values of TutorialId).
  enum Id { Athkaar = 0, Quran = 1, Duas = 2 };
  Q_ENUM(Id)
  static constexpr qreal kCardMaxWidth = 340;
  static constexpr qreal kCardSideMargin = 16;
  static constexpr qreal kCardGap = 12;
  static constexpr qreal kHoleGrow = 8;
  static constexpr qreal kHoleRadius = 12;

  // No default constructor: this Qt builds a default-constructible singleton
  // itself and never calls create(), which would give QML a second
  // controller without the stored seen flags.
  explicit TutorialController(QObject* parent);
  static TutorialController* create(QQmlEngine* qml, QJSEngine* js);
  // The controller of `engine` (QML's TutorialController), made on first use.
  static TutorialController* forEngine(QQmlEngine* engine);

  // The store of the seen flags; none: every guide counts as not seen and
  // nothing is stored.
  void setPreferences(PreferenceStore* prefs) { prefs_ = prefs; }

  // Starts a guide at step 0, unless `force` is false and the guide was seen
  // or `steps` is empty. A running guide is replaced: its onComplete runs
  // (so what it opened is undone) and it is not marked seen. Returns whether
  // it started.
  bool start(TutorialId id, QList<TutorialStep> steps, bool force, std::function<void()> onComplete = {});
  // The same from QML with steps of {title, description, targetKey} and no
  // actions (views and tests that show a guide without a home screen).
  Q_INVOKABLE bool startSteps(int id, const QVariantList& steps, bool force);
  Q_INVOKABLE bool isSeen(int id) const;
  bool isSeen(TutorialId id) const { return isSeen(static_cast<int>(id)); }
  void markSeen(TutorialId id);

  Q_INVOKABLE void next();
  Q_INVOKABLE void previous();
  // Ends the guide (Skip and Done): runs onComplete once, marks the guide seen.
  Q_INVOKABLE void finish();
  // Ends the guide because a step's action could not change the screen:
  // runs onComplete once but does not mark the guide seen.
  Q_INVOKABLE void abort();

  // The settings screen asks for a guide; the home screen takes it.
  Q_INVOKABLE void request(int id);
  Q_INVOKABLE int takePendingRequest();
  std::optional<int> pendingRequest() const {
    return pending_ ? std::optional<int>(static_cast<int>(*pending_)) : std::nullopt;
  }
  // "Athkaar Guide", "Quran Reader Guide", "Duas Guide"; empty for another value.
  Q_INVOKABLE static QString guideTitle(int id);

  // Card placement for QML, beside `target` (an empty rectangle for none):
  // the card's place (x, y, width; its height is `cardHeight`) and where it
  // went, "centred", "above" or "below".
  Q_INVOKABLE QRectF cardRect(const QRectF& target, qreal windowWidth, qreal windowHeight,
                              qreal cardHeight) const;
  Q_INVOKABLE QString cardPlacement(const QRectF& target, qreal windowWidth, qreal windowHeight,
                                    qreal cardHeight) const;
  Q_INVOKABLE qreal dotScrollTarget(int index, qreal viewportWidth, qreal maxExtent) const {
    return tutorialDotScrollTarget(index, viewportWidth, maxExtent);
  }

  bool active() const { return active_; }
  std::optional<TutorialId> currentTutorial() const { return current_; }
  int currentTutorialValue() const { return current_ ? static_cast<int>(*current_) : kNone; }
  int index() const { return index_; }
  int count() const { return static_cast<int>(steps_.size()); }
  const QList<TutorialStep>& steps() const { return steps_; }
  QString title() const;
  QString description() const;
  QString targetKey() const;
  bool hasBack() const { return active_ && index_ > 0; }
  bool last() const { return active_ && index_ == count() - 1; }
  QString spokenStep() const;
  int pendingRequestValue() const { return pending_ ? static_cast<int>(*pending_) : kNone; }
  bool stepSettling() const { return settling_ && settlingFor_ == generation_; }

 signals:
  // Every change of the guide's state ("notify listeners").
  void changed();
  void activeChanged();
  // The settings screen asked for a guide.
  void requested();
  // The current step's action has had its time: measure the target again.
  void remeasure();

 private:
  void activateStep();
  void end(bool markAsSeen);
  void setActive(bool active);
  const TutorialStep* currentStep() const;

  PreferenceStore* prefs_ = nullptr;
  std::optional<TutorialId> current_;
  QList<TutorialStep> steps_;
  int index_ = 0;
  bool active_ = false;
  std::optional<TutorialId> pending_;
  std::function<void()> onComplete_;
  quint64 generation_ = 0;  // a new step or guide drops a waiting re-measurement
  bool settling_ = false;   // a re-measurement waits for the step of `settlingFor_`
  quint64 settlingFor_ = 0;
};

}  // namespace kaltor
