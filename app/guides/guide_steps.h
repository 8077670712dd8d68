// The steps of the three guides. Each step's action reaches its section only
// through the section's GuideHooks and the open sheets through the sheet
// stack, both handed in through GuideEnv.
#pragma once

#include "guides/tutorial_controller.h"
#include "shell/guide_hooks.h"

#include <QList>
#include <QString>

#include <functional>

namespace kaltor {

struct GuideEnv {
  std::function<GuideHooks*(GuideHooks::Section section)> hooks;  // null when the section is not shown
  std::function<int()> openSheets;                                // how many sheets are open
  std::function<void()> closeTopSheet;
};

// The item the "Count Your Recitations" step turns the pager to: the first
// morning item said more than once, else item 4.
int athkaarCountStepIndex(const QList<qint64>& morningRepeats);

QList<TutorialStep> buildAthkaarTutorialSteps(bool hasSurahs, const QList<qint64>& morningRepeats, const GuideEnv& env);
QList<TutorialStep> buildQuranTutorialSteps(int surahNumber, const GuideEnv& env);
QList<TutorialStep> buildDuasTutorialSteps(const GuideEnv& env);

}  // namespace kaltor
