/*
 * Builds the step lists for the guided tours of the athkaar, Quran and duas sections. Each step
 * pairs translated text with an optional target name, an optional action and a delay in
 * milliseconds. The builders run no action themselves: actions are stored as closures that, when
 * called, look up the section's hooks and emit signals on them, or close a sheet through the
 * environment. Many steps rely on what earlier ones left on screen, such as an open surah, a
 * running autoscroll or an expanded card, so their order matters.
 */
#include "guides/guide_steps.h"

#include "shell/guide_hooks.h"

#include <QCoreApplication>

namespace kaltor {

namespace {

// Runs `f` on the section's hooks when the section is shown.
template <typename F>
std::function<void()> onHooks(const GuideEnv& env, GuideHooks::Section section, F f) {
  // Copies env into the closure, because the action runs after the builder has returned. The hooks
  // are looked up at that moment and not while building, so a section that appears later is still
  // found, and a null result makes the action do nothing.
  return [env, section, f] {
    if (GuideHooks* h = env.hooks ? env.hooks(section) : nullptr) f(h);
  };
}

// An environment without an openSheets callback counts as having no sheet open, so the steps that
// open a sheet go ahead there.
bool noSheetOpen(const GuideEnv& env) { return !env.openSheets || env.openSheets() == 0; }

void closeTopSheet(const GuideEnv& env) {
  // Makes at most one close request, and none when the sheet count is zero or either callback is
  // missing.
  if (env.closeTopSheet && !noSheetOpen(env)) env.closeTopSheet();
}

// With the defaults a step is text only: no target, no action and no delay.
TutorialStep step(QString title, QString description, QString target = {}, std::function<void()> action = {},
                  int delayMs = 0) {
  return TutorialStep{std::move(title), std::move(description), std::move(target), std::move(action), delayMs};
}

}  // namespace

// Finds the first item to be repeated more than once, as a zero-based index: repeats of 1, 1, 3
// give 2. When nothing repeats, or the list is empty, the answer is 4.
int athkaarCountStepIndex(const QList<qint64>& morningRepeats) {
  for (int i = 0; i < morningRepeats.size(); ++i) {
    if (morningRepeats[i] > 1) return i;
  }
  return 4;
}

QList<TutorialStep> buildAthkaarTutorialSteps(bool hasSurahs, const QList<qint64>& morningRepeats,
                                              const GuideEnv& env) {
  // Holding env by reference is enough here, since this helper is used only during the build and
  // onHooks() copies env into the action it returns. The inner lambda takes n by value for the
  // same reason.
  auto pagerTo = [&env](int n) {
    return onHooks(env, GuideHooks::Athkaar, [n](GuideHooks* h) { emit h->pagerTo(n); });
  };
  QList<TutorialStep> steps;
  steps << step(QCoreApplication::translate("GuideSteps", "Welcome to Athkaar"),
                QCoreApplication::translate(
                    "GuideSteps",
                    "Your daily morning and evening athkaar — easily available for protection, a "
                    "productive day, and forgiveness.\n\nYou can replay this guide anytime from Settings."));
  steps << step(
      QCoreApplication::translate("GuideSteps", "Choose Your Athkaar"),
      QCoreApplication::translate("GuideSteps",
                                  "Use the selector at the top to switch between Morning and Evening athkaar (and "
                                  "after-prayer athkaar)."),
      QStringLiteral("athkaarSubTypeBar"));
  steps << step(
      QCoreApplication::translate("GuideSteps", "Swipe Through Items"),
      QCoreApplication::translate("GuideSteps",
                                  "Swipe left or right to go to the next or previous item. The counter at the bottom "
                                  "shows your current position."),
      QStringLiteral("athkaarPosition"));
  // Moves the pager off the first item, to index 2, so that the text about jumping back to the
  // start fits what is on screen.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Jump to Start"),
      QCoreApplication::translate("GuideSteps", "Tap the page indicator at the bottom to jump back to the first item."),
      QStringLiteral("athkaarPosition"), pagerTo(2), 500);
  // The page is worked out once, while building, from the repeats passed in: with 1, 3, 1 the
  // action goes to index 1, an item whose counter needs several taps.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Count Your Recitations"),
      QCoreApplication::translate("GuideSteps",
                                  "Some athkaar need to be repeated multiple times. Tap the counter button to track "
                                  "your count. When done, use the reset button to start over."),
      QStringLiteral("athkaarCurrentCard"), pagerTo(athkaarCountStepIndex(morningRepeats)), 500);
  // The surah step is left out when there are none to point at, giving six steps instead of seven.
  if (hasSurahs) {
    steps << step(
        QCoreApplication::translate("GuideSteps", "Read Surahs"),
        QCoreApplication::translate("GuideSteps",
                                    "Tap a surah to open the Quran reader. Press the back button when you are done to "
                                    "return to the athkaar."),
        QStringLiteral("athkaarSurahs"), pagerTo(0), 500);
  }
  // Sends the pager to the first page itself, because without the surah step it would still be on
  // the item shown for counting.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Adjust Font Settings"),
      QCoreApplication::translate("GuideSteps", "Tap this button to change the Arabic font and adjust the text size."),
      QStringLiteral("athkaarFontButton"), pagerTo(0), 400);
  return steps;
}

QList<TutorialStep> buildQuranTutorialSteps(int surahNumber, const GuideEnv& env) {
  auto quran = [&env](auto f) { return onHooks(env, GuideHooks::Quran, f); };
  QList<TutorialStep> steps;
  steps << step(
      QCoreApplication::translate("GuideSteps", "Search for Surahs"),
      QCoreApplication::translate("GuideSteps",
                                  "Use the search bar to find any surah by name or number.\n\nYou can replay this "
                                  "guide anytime from Settings."),
      QStringLiteral("quranSearch"));
  steps << step(
      QCoreApplication::translate("GuideSteps", "Your Bookmarks"),
      QCoreApplication::translate("GuideSteps",
                                  "This is the Bookmarks tab. Bookmarks let you save your place in any surah and "
                                  "quickly return to it."),
      QStringLiteral("quranBookmarksTab"), quran([surahNumber](GuideHooks* h) {
        // The tab is shown before the bookmark is added. The bookmark gives the next step, which
        // has no action of its own, an entry to talk about; an existing one is left as it is.
        emit h->showBookmarksTab();
        emit h->addBookmarkIfAbsent(surahNumber, 1);
      }),
      500);
  steps << step(
      QCoreApplication::translate("GuideSteps", "Open a Bookmark"),
      QCoreApplication::translate("GuideSteps", "Tap any bookmark to open the surah and jump directly to that verse."),
      QStringLiteral("quranBookmarksTab"));
  // Opens the reader that the following steps point into. It stays open until the last step closes
  // it, so a step about the reader cannot be moved ahead of this one.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Autoscroll"),
      QCoreApplication::translate("GuideSteps",
                                  "This button starts autoscroll — it scrolls the text automatically so you can read "
                                  "hands-free.\n\nThis is NOT a play audio button."),
      QStringLiteral("quranAutoscrollButton"), quran([surahNumber](GuideHooks* h) { emit h->openSurah(surahNumber); }),
      600);
  steps << step(QCoreApplication::translate("GuideSteps", "Waqf Signs"),
                QCoreApplication::translate(
                    "GuideSteps", "Tap here to view waqf (stop) signs with their meanings and customize their colors."),
                QStringLiteral("quranWaqfButton"));
  steps << step(
      QCoreApplication::translate("GuideSteps", "Reader Settings"),
      QCoreApplication::translate("GuideSteps", "Tap to customize font, text size, color theme, and autoscroll speed."),
      QStringLiteral("quranSettingsButton"));
  steps << step(
      QCoreApplication::translate("GuideSteps", "Settings Overview"),
      QCoreApplication::translate("GuideSteps",
                                  "Here you can change the Arabic font, adjust text size, pick a color theme (Classic, "
                                  "Dark, Sepia, Night, Forest, Ocean), and set autoscroll speed.\n\nTap Apply when "
                                  "done."),
      {}, quran([env](GuideHooks* h) {
        // Checked when the action runs, so a sheet that is already open, for instance one the user
        // opened from the previous step, does not get a second one on top.
        if (noSheetOpen(env)) emit h->openReaderSettings();
      }),
      500);
  // Clears away the settings sheet so the verse text can be seen. It goes through the environment
  // and not through onHooks(), so it works even when the Quran hooks are absent.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Bookmark a Verse"),
      QCoreApplication::translate("GuideSteps", "Tap any verse number in the text to bookmark or unbookmark it."), {},
      [env] { closeTopSheet(env); }, 400);
  steps << step(
      QCoreApplication::translate("GuideSteps", "Bookmark Button"),
      QCoreApplication::translate("GuideSteps",
                                  "You can also use this floating button to bookmark the verse you are currently "
                                  "reading. It shows the current verse number."),
      QStringLiteral("quranBookmarkButton"), quran([](GuideHooks* h) { emit h->scrollReaderBy(200); }), 500);
  // Undoes the 200 scrolled by the previous step, so the autoscroll started in the next one runs
  // from the top.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Start Autoscroll"),
      QCoreApplication::translate("GuideSteps", "Tap to start autoscrolling through the surah at your chosen speed."),
      QStringLiteral("quranAutoscrollButton"), quran([](GuideHooks* h) { emit h->jumpReaderToTop(); }), 300);
  steps << step(
      QCoreApplication::translate("GuideSteps", "Pause and Resume"),
      QCoreApplication::translate("GuideSteps",
                                  "While autoscroll is running, tap and hold anywhere on the text to pause. Release to "
                                  "resume."),
      {}, quran([](GuideHooks* h) { emit h->startAutoscroll(); }), 400);
  // Needs no action: the autoscroll started by the previous step is not stopped by the tour until
  // the next one.
  steps << step(
      QCoreApplication::translate("GuideSteps", "Time Remaining"),
      QCoreApplication::translate("GuideSteps", "This shows the estimated time remaining until you finish the surah."),
      QStringLiteral("quranTimeRemaining"));
  // Stops the scrolling before the speed picker is brought up in the step after this.
  steps << step(QCoreApplication::translate("GuideSteps", "Change Speed"),
                QCoreApplication::translate("GuideSteps",
                                            "Press and hold the autoscroll button to quickly open the speed picker."),
                QStringLiteral("quranAutoscrollButton"), quran([](GuideHooks* h) { emit h->stopAutoscroll(); }), 300);
  steps << step(
      QCoreApplication::translate("GuideSteps", "Speed Picker"),
      QCoreApplication::translate("GuideSteps",
                                  "Choose a preset speed or select 'Custom' to set your own speed with the slider "
                                  "(1–50 px/s)."),
      {}, quran([env](GuideHooks* h) {
        if (noSheetOpen(env)) emit h->pickAutoscrollSpeed();
      }),
      500);
  steps << step(
      QCoreApplication::translate("GuideSteps", "All Done!"),
      QCoreApplication::translate("GuideSteps",
                                  "You're all set! Explore the Quran with search, bookmarks, and autoscroll."),
      {},
      [env] {
        // Closing the sheet comes first and outside the hooks check, so a picker left open goes
        // away even if the section is no longer shown.
        closeTopSheet(env);
        if (GuideHooks* h = env.hooks ? env.hooks(GuideHooks::Quran) : nullptr) {
          // Repeats the earlier stop, because autoscroll may have been started again since; then
          // the surah opened for the tour is closed.
          emit h->stopAutoscroll();
          emit h->closeSurah();
        }
      },
      400);
  return steps;
}

QList<TutorialStep> buildDuasTutorialSteps(const GuideEnv& env) {
  auto duas = [&env](auto f) { return onHooks(env, GuideHooks::Duas, f); };
  QList<TutorialStep> steps;
  steps << step(QCoreApplication::translate("GuideSteps", "Search for Duas"),
                QCoreApplication::translate(
                    "GuideSteps",
                    "Use the search bar to find any dua by title, transliteration, or translation.\n\nYou "
                    "can replay this guide anytime from Settings."),
                QStringLiteral("duasSearch"));
  steps << step(
      QCoreApplication::translate("GuideSteps", "Browse Categories"),
      QCoreApplication::translate("GuideSteps",
                                  "Scroll through the category chips to filter duas by topic like Forgiveness, "
                                  "Protection, Guidance, and more."),
      QStringLiteral("duasCategories"), duas([](GuideHooks* h) { emit h->animateCategoryChips(); }), 600);
  // The card stays expanded through the two save steps, since the Save button they describe is
  // inside it; the last step folds it again.
  steps << step(
      QCoreApplication::translate("GuideSteps", "View Dua Details"),
      QCoreApplication::translate("GuideSteps",
                                  "Tap any dua card to expand it and see the full Arabic text, transliteration, and "
                                  "translation."),
      {}, duas([](GuideHooks* h) { emit h->setFirstCardExpanded(true); }), 500);
  steps << step(QCoreApplication::translate("GuideSteps", "Save to Collection"),
                QCoreApplication::translate(
                    "GuideSteps",
                    "Inside each dua you'll find a Save button. Tap it to add the dua to a collection for "
                    "quick access."),
                {}, duas([env](GuideHooks* h) {
                  // Opens the save sheet for the first card unless some sheet is already up. The
                  // next step has no action and describes what this sheet offers, so it depends on
                  // the sheet staying open.
                  if (noSheetOpen(env)) emit h->saveFirstCardToCollection();
                }),
                500);
  steps << step(QCoreApplication::translate("GuideSteps", "Organize Your Collections"),
                QCoreApplication::translate(
                    "GuideSteps",
                    "Choose an existing collection or tap 'Create new collection' to organize your duas by "
                    "theme or occasion."));
  steps << step(
      QCoreApplication::translate("GuideSteps", "My Collections"),
      QCoreApplication::translate("GuideSteps",
                                  "Switch to 'My Collections' to see all your saved collections. You can view, rename, "
                                  "or delete them here."),
      QStringLiteral("duasCollectionsTab"),
      [env] {
        // Tidies up in order: the save sheet is closed first, with or without hooks, then the card
        // is folded and the view switches to the collections tab. The tour ends there and does not
        // switch back.
        closeTopSheet(env);
        if (GuideHooks* h = env.hooks ? env.hooks(GuideHooks::Duas) : nullptr) {
          emit h->setFirstCardExpanded(false);
          emit h->setShowCollections(true);
        }
      },
      500);
  return steps;
}

}  // namespace kaltor
