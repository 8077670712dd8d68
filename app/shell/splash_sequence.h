// The splash's start sequence on the wall clock: the mark's animation, then
// the title's, then a pause, each `stepMs` long, signalled as each step
// begins. Qt Quick's animation clock advances by one display interval per
// drawn frame while frames come late (as the first ones do, while fonts are
// registered and the home is made), which would stretch the 600 ms; the
// sequence's own timer keeps them.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kaltor {

class SplashSequence : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int stepMs READ stepMs WRITE setStepMs NOTIFY stepMsChanged FINAL)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
 public:
  explicit SplashSequence(QObject* parent = nullptr);

  int stepMs() const { return stepMs_; }
  void setStepMs(int ms);
  bool running() const { return timer_.isActive(); }

  // Starts the mark's step (again from the start when running).
  Q_INVOKABLE void start();

 signals:
  void stepMsChanged();
  void runningChanged();
  // The mark's step has ended: the title's begins.
  void titleStarted();
  // The title's step has ended: the pause begins.
  void pauseStarted();
  // The pause has ended.
  void finished();

 private:
  void next();

  QTimer timer_;
  QElapsedTimer clock_;
  int stepMs_ = 200;
  int step_ = 0;
};

}  // namespace kaltor
