// The home screen's side of the guides: starting each guide (by itself on a
// first visit, from the route's `tutorial` query, or when the settings screen
// asks for one), and the completion actions that undo what a guide's steps
// left open.
#pragma once

#include "guides/guide_steps.h"
#include "shell/main_screen_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>

namespace kaltor {

class MainScreenController;
class SheetStack;
class TutorialController;

class MainScreenGuides : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(kaltor::MainScreenController* screen READ screen WRITE setScreen NOTIFY screenChanged FINAL)
  Q_PROPERTY(QObject* sheets READ sheets WRITE setSheets NOTIFY sheetsChanged FINAL)
  Q_PROPERTY(QObject* tutorial READ tutorialObject WRITE setTutorialObject NOTIFY tutorialChanged FINAL)
  Q_PROPERTY(bool pendingQuranGuide READ pendingQuranGuide NOTIFY pendingChanged FINAL)
  Q_PROPERTY(bool pendingDuasGuide READ pendingDuasGuide NOTIFY pendingChanged FINAL)
  Q_PROPERTY(bool shown READ isScreenShown NOTIFY shownChanged FINAL)
 public:
  static constexpr int kFirstVisitDelayMs = 3000;
  static constexpr const char* kQuranGuideSurah = "002_al_baqara.txt";

  explicit MainScreenGuides(QObject* parent = nullptr);
  ~MainScreenGuides() override;

  MainScreenController* screen() const { return screen_; }
  void setScreen(MainScreenController* screen);
  QObject* sheets() const;
  void setSheets(QObject* sheets);
  QObject* tutorialObject() const;
  void setTutorialObject(QObject* tutorial);
  bool pendingQuranGuide() const { return pendingQuranGuide_; }
  bool pendingDuasGuide() const { return pendingDuasGuide_; }

  // Hooks lookup for engines other than this object's (tests).
  void setHooksLookup(std::function<GuideHooks*(GuideHooks::Section)> lookup) { hooksLookup_ = std::move(lookup); }

  Q_INVOKABLE void startAthkaarGuide(bool force);
  Q_INVOKABLE void startQuranGuide(bool force);
  Q_INVOKABLE void startDuasGuide(bool force);

  // The home screen's frame is on screen for the user: neither prepared
  // behind the splash nor under another page. The first time: the route's
  // guide, a request made while no home screen listened, and the first-visit
  // waits; later (back from a page on top): the shown section's wait again.
  Q_INVOKABLE void screenShown(const QVariant& tutorialQuery);
  // The home screen is no longer on screen (a page covers it, or it is gone):
  // a running guide ends without being marked seen.
  Q_INVOKABLE void screenHidden();
  bool isScreenShown() const { return shown_; }
  // The shown section's view was built (or rebuilt).
  Q_INVOKABLE void sectionShown(int section);

  // The first-visit wait of a section's guide (athkaar, readQuran or duas):
  // each runs on its own, kFirstVisitDelayMs long. Tests drive them: whether
  // one runs, and ending it now as its timer would.
  bool firstVisitWaitRunning(int section) const;
  void endFirstVisitWait(int section);
  // Takes the settings screen's request.
  Q_INVOKABLE void takeRequest();

  GuideEnv env() const;

 signals:
  void screenChanged();
  void sheetsChanged();
  void tutorialChanged();
  void pendingChanged();
  void shownChanged();

 private slots:
  void sectionFailed();

 private:
  GuideHooks* hooks(GuideHooks::Section section) const;
  void showSection(int section);
  void afterFrame(std::function<void()> f);
  QTimer* firstVisitWait(int section);
  void startFirstVisitWait(int section);
  void firstVisitWaitEnded(int section);
  void watchFailures();
  void endGuideOfHiddenScreen();

  QPointer<MainScreenController> screen_;
  QPointer<SheetStack> sheets_;
  QPointer<TutorialController> tutorial_;
  std::function<GuideHooks*(GuideHooks::Section)> hooksLookup_;
  // The first-visit waits of the athkaar, Quran and duas guides.
  std::array<QTimer, 3> waits_;
  bool pendingQuranGuide_ = false;
  bool pendingDuasGuide_ = false;
  bool shown_ = false;
  bool firstShown_ = false;
  // A guide ended because the screen went: back on screen, its wait runs again.
  bool guideInterrupted_ = false;
};

}  // namespace kaltor
