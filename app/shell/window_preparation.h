// Brings the desktop window into its start state through the window
// manager: out of full-screen, maximized and minimized, 1280 x 800, centred;
// then shows and focuses it without anyone waiting for that.
#pragma once

#include <QObject>
#include <QSize>

#include <functional>

namespace kaltor {

class WindowManager;

class WindowPreparation : public QObject {
  Q_OBJECT
 public:
  static constexpr QSize kStartSize{1280, 800};

  // `manager` must outlive this object.
  explicit WindowPreparation(WindowManager* manager, QObject* parent = nullptr);

  // Runs the steps; `prepared` runs when the window is sized and centred
  // (the show step then continues on its own), `shown` after the focus step.
  void run(std::function<void()> prepared = {}, std::function<void()> shown = {});

 private:
  void leaveFullScreen();
  void leaveMaximized();
  void leaveMinimized();
  void sizeAndCentre();
  void showAndFocus();

  WindowManager* manager_;
  std::function<void()> prepared_;
  std::function<void()> shown_;
};

}  // namespace kaltor
