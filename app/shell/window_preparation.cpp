/*
 * Runs the window's start-up as a chain of asynchronous window manager calls, where each step
 * begins in the callback of the one before. The success flags are ignored, so a step that reports
 * failure does not stop the chain. The two callbacks given to run() are kept as members until
 * their steps are reached.
 */
#include "shell/window_preparation.h"

#include "platform/window_manager.h"

namespace kaltor {

WindowPreparation::WindowPreparation(WindowManager* manager, QObject* parent) : QObject(parent), manager_(manager) {}

void WindowPreparation::run(std::function<void()> prepared, std::function<void()> shown) {
  // A further call to run() replaces both callbacks. Either may be empty, so each is tested before
  // it is called.
  prepared_ = std::move(prepared);
  shown_ = std::move(shown);
  manager_->ensureInitialized(
      [this](bool) { manager_->waitUntilReadyToShow([this](bool) { leaveFullScreen(); }, this); }, this);
}

void WindowPreparation::leaveFullScreen() {
  manager_->isFullScreen(
      [this](std::optional<bool> full) {
        // No answer counts as "not full-screen", and the chain goes on; the maximized and
        // minimized steps do the same.
        if (full.value_or(false)) {
          manager_->setFullScreen(
              false, [this](bool) { leaveMaximized(); }, this);
        } else {
          leaveMaximized();
        }
      },
      this);
}

void WindowPreparation::leaveMaximized() {
  manager_->isMaximized(
      [this](std::optional<bool> maximized) {
        if (maximized.value_or(false)) {
          manager_->unmaximize([this](bool) { leaveMinimized(); }, this);
        } else {
          leaveMinimized();
        }
      },
      this);
}

void WindowPreparation::leaveMinimized() {
  manager_->isMinimized(
      [this](std::optional<bool> minimized) {
        if (minimized.value_or(false)) {
          manager_->restore([this](bool) { sizeAndCentre(); }, this);
        } else {
          sizeAndCentre();
        }
      },
      this);
}

void WindowPreparation::sizeAndCentre() {
  manager_->setSize(
      kStartSize,
      [this](bool) {
        manager_->center(
            [this](bool) {
              showAndFocus();
              if (prepared_) prepared_();
            },
            this);
      },
      this);
}

void WindowPreparation::showAndFocus() {
  manager_->isMinimized(
      [this](std::optional<bool> minimized) {
        // Held as a lambda because it is reached either directly or after restore(), whose
        // callback keeps its own copy.
        auto showStep = [this] {
          manager_->show(
              [this](bool) {
                manager_->focus(
                    [this](bool) {
                      if (shown_) shown_();
                    },
                    this);
              },
              this);
        };
        if (minimized.value_or(false)) {
          manager_->restore([showStep](bool) { showStep(); }, this);
        } else {
          showStep();
        }
      },
      this);
}

}  // namespace kaltor
