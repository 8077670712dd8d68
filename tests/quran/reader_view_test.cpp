// The Quran screen in a real offscreen window: opening surah 2 at a verse
// and toggling a bookmark by tapping a verse marker.
#include "content/surah_catalog.h"
#include "platform/app_services.h"
#include "quran/quran_reader_view_state.h"
#include "quran/quran_screen_controller.h"
#include "quran/verse_text_item.h"
#include "shell/app_root.h"
#include "shell/app_theme.h"

#include "arabic_test_fonts.h"
#include "drawn_frames.h"
#include "platform/asset_store.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <QTextLine>
#include <QWheelEvent>

Q_IMPORT_QML_PLUGIN(Kaltor_QuranPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_ArabicTextPlugin)

namespace kaltor {
namespace {

QObject* findObject(QObject* root, const QString& name) {
  if (root->objectName() == name) return root;
  for (QObject* child : root->children()) {
    if (QObject* found = findObject(child, name)) return found;
  }
  return nullptr;
}

class ReaderViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
    test::useProgramStyle();
    store_ = &prefs_.open();
    assets_ = std::make_unique<AssetStore>(test::sourceDir());
    static const bool fonts = [] {
      for (const char* file : {"MaterialIcons-Regular.woff2", "ScheherazadeNew-Regular.woff2", "Inter-Regular.otf"}) {
        QFontDatabase::addApplicationFont(test::sourceDir() + QStringLiteral("/assets/fonts/") + QLatin1String(file));
      }
      return true;
    }();
    Q_UNUSED(fonts);
  }
  void TearDown() override { view_.reset(); }

  QQuickItem* open(const QString& request, int width = 800, int height = 900) {
    view_ = std::make_unique<QQuickView>();
    if (incubation_) view_->engine()->setIncubationController(incubation_);
    AppServices services;
    services.prefs = store_;
    services.assets = assets_.get();
    AppRoot::forEngine(view_->engine())->setServices(services);
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->resize(width, height);
    view_->setInitialProperties({{QStringLiteral("surahRequest"), request}});
    view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kaltor/Quran/qml/QuranScreen.qml")));
    for (const auto& e : view_->errors()) ADD_FAILURE() << e.toString().toStdString();
    view_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    settle();
    return view_->rootObject();
  }
  void settle() { test::drawFrames(view_.get()); }
  static QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
  }
  template <typename T = QQuickItem>
  T* find(const char* name) {
    return qobject_cast<T*>(findItem(view_->rootObject(), QString::fromLatin1(name)));
  }

  test::TempPrefs prefs_;
  PreferenceStore* store_ = nullptr;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<QQuickView> view_;
  // The engine's incubation controller instead of the window's.
  QQmlIncubationController* incubation_ = nullptr;
};

TEST_F(ReaderViewTest, OpensSurah2AtVerse200SixteenPixelsBelowTheTop) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt;200"));
  ASSERT_TRUE(root);
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  ASSERT_TRUE(ctl);
  EXPECT_EQ(ctl->page()->selectedSurah(), 2);
  auto* flick = find("pageFlickable");
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(flick && para);
  const qreal lineTop = para->verseTop(200);
  const QPointF inView = para->mapToItem(flick, QPointF(0, lineTop));
  EXPECT_NEAR(inView.y(), 16.0, 1.0);
  EXPECT_GT(flick->property("contentY").toReal(), 1000);
  EXPECT_FALSE(ctl->page()->initialVerse());  // reported as shown
  // The current verse follows the middle of the view: a little below 200.
  auto* label = find("currentVerseLabel");
  ASSERT_TRUE(label);
  const int shown = label->property("text").toString().mid(2).toInt();
  EXPECT_GE(shown, 200);
  EXPECT_LE(shown, 215);
  // Scrolling never lays the paragraph out again.
  const int layouts = para->layoutCount();
  for (int i = 0; i < 20; ++i) flick->setProperty("contentY", 200.0 * i);
  settle();
  EXPECT_EQ(para->layoutCount(), layouts);
  EXPECT_GT(para->tilePaintCount(), 0);
}

TEST_F(ReaderViewTest, TappingAVerseMarkerTogglesItsBookmark) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"));
  ASSERT_TRUE(root);
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(ctl && para);
  const VerseLayout& layout = para->verseLayout();
  const VerseMarker& marker = layout.paragraph().markers.at(1);  // verse 2, near the top
  const QPoint inWindow = para->mapToScene(layout.markerPill(marker).center()).toPoint();

  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, inWindow);
  settle();
  EXPECT_TRUE(ctl->bookmarks()->isBookmarked(2, 2));
  EXPECT_EQ(para->bookmarkedVerses(), QList<int>{2});
  EXPECT_TRUE(prefs_.fileText().contains(R"(\"verseNumber\":2)"));

  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, inWindow);
  settle();
  EXPECT_FALSE(ctl->bookmarks()->isBookmarked(2, 2));
  EXPECT_TRUE(para->bookmarkedVerses().isEmpty());
}

TEST_F(ReaderViewTest, SpaceStartsAndStopsAutoscrollOnWideWindowsOnly) {
  struct Case {
    int width;
    bool handled;
  };
  const Case cases[] = {{1200, true}, {800, false}};
  for (const auto& c : cases) {
    store_->setDouble(QStringLiteral("quran_reader_autoscroll_speed"), 15.0);
    QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), c.width, 800);
    ASSERT_TRUE(root);
    auto* reader = root->property("reader").value<QQuickItem*>();
    ASSERT_TRUE(reader);
    auto* autoscroll = reader->property("autoscroll").value<QObject*>();
    QTest::keyClick(view_.get(), Qt::Key_Space);
    settle();
    EXPECT_EQ(autoscroll->property("statusName").toString(),
              c.handled ? QStringLiteral("running") : QStringLiteral("off"))
        << c.width;
    QTest::keyClick(view_.get(), Qt::Key_Space);
    settle();
    EXPECT_EQ(autoscroll->property("statusName").toString(), QStringLiteral("off")) << c.width;
  }
}

TEST_F(ReaderViewTest, AutoscrollMovesThePageAndStopShowsTheTopBar) {
  store_->setDouble(QStringLiteral("quran_reader_autoscroll_speed"), 50.0);
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), 800, 800);
  auto* reader = root->property("reader").value<QQuickItem*>();
  auto* flick = find("pageFlickable");
  ASSERT_TRUE(reader && flick);
  flick->setProperty("contentY", 200.0);  // past 80 px on a narrow window
  flick->setProperty("contentY", 300.0);
  auto* state = reader->property("viewState").value<QObject*>();
  EXPECT_TRUE(state->property("chromeHidden").toBool());
  QMetaObject::invokeMethod(reader, "startAutoscroll");
  const qreal start = flick->property("contentY").toReal();
  ASSERT_TRUE(test::waitUntil([&] { return flick->property("contentY").toReal() > start + 2; }));
  auto* stop = find("stopAutoscrollButton");
  ASSERT_TRUE(stop);
  EXPECT_TRUE(stop->isVisible());
  QMetaObject::invokeMethod(reader, "stopAutoscroll");
  settle();
  EXPECT_FALSE(state->property("chromeHidden").toBool());
  EXPECT_FALSE(stop->isVisible());
}

TEST_F(ReaderViewTest, JuzPageBringsTheVerseOfTheTargetSectionIntoView) {
  store_->setBool(QStringLiteral("quran_reader_juz_mode"), true);
  QQuickItem* root = open(QString());
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  ASSERT_TRUE(ctl);
  ctl->openSurah(2, 200);  // as from a bookmark: juz 2 from verse 142
  settle();
  EXPECT_EQ(ctl->page()->juzNumber(), 2);
  auto* flick = find("pageFlickable");
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(flick && para);
  EXPECT_EQ(para->verseNumberOffset(), 141);
  const QPointF inView = para->mapToItem(flick, QPointF(0, para->verseTop(200 - 141)));
  EXPECT_NEAR(inView.y(), 16.0, 1.0);
  auto* label = find("currentVerseLabel");
  const int shown = label->property("text").toString().mid(2).toInt();
  EXPECT_GE(shown, 200);
  EXPECT_LE(shown, 215);
}

// Juz 30 starts with An-Naba; the current verse and the floating bookmark
// button follow the verses on screen before any scrolling, not the later
// sections' paragraphs that have no height yet.
TEST_F(ReaderViewTest, JuzPageCurrentVerseIsOnScreenFromTheStart) {
  store_->setBool(QStringLiteral("quran_reader_juz_mode"), true);
  QQuickItem* root = open(QString(), 800, 800);
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  ASSERT_TRUE(ctl);
  ctl->openSurah(78);
  settle();
  ASSERT_EQ(ctl->page()->juzNumber(), 30);
  auto* reader = root->property("reader").value<QQuickItem*>();
  auto* flick = find("pageFlickable");
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(reader && flick && para);
  EXPECT_EQ(flick->property("contentY").toReal(), 0.0);
  auto* state = reader->property("viewState").value<QObject*>();
  EXPECT_EQ(state->property("currentSurah").toInt(), 78);
  const int verse = state->property("currentVerse").toInt();
  // The verse at the middle of the view lies between the first and the last
  // verse whose line is inside it.
  const qreal top = para->mapFromItem(flick, QPointF(0, 0)).y();
  const qreal bottom = para->mapFromItem(flick, QPointF(0, flick->height())).y();
  EXPECT_GE(verse, std::max(1, para->verseAtY(top)));
  EXPECT_LE(verse, para->verseAtY(bottom));
  EXPECT_EQ(find("currentVerseLabel")->property("text").toString(), QStringLiteral("v.%1").arg(verse));

  // The button saves that verse of An-Naba.
  auto* button = find("currentVerseBookmarkButton");
  ASSERT_TRUE(button);
  QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                    button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
  settle();
  EXPECT_TRUE(ctl->bookmarks()->isBookmarked(78, verse));
  EXPECT_FALSE(ctl->bookmarks()->isBookmarked(79, 46));
}

QList<VerseTextItem*> paragraphsUnder(QQuickItem* item) {
  QList<VerseTextItem*> out;
  if (auto* p = qobject_cast<VerseTextItem*>(item)) out.append(p);
  for (QQuickItem* child : item->childItems()) out += paragraphsUnder(child);
  return out;
}

// Every last verse of the surahs of juz 30, opened on the juz page and on its
// surah page, lands with its first line 16 px below the top of the view, and
// stays there (unless the page ends first: then the view is at its end).
TEST_F(ReaderViewTest, EveryLastVerseOfJuz30LandsSixteenPixelsBelowTheTop) {
  for (const bool juzMode : {true, false}) {
    store_->setBool(QStringLiteral("quran_reader_juz_mode"), juzMode);
    // Wide: the top bar stays (on narrow windows it slides away as the page
    // scrolls down, which changes the view's height for a moment).
    QQuickItem* root = open(QString(), 1280, 800);
    auto* ctl = root->property("controller").value<QuranScreenController*>();
    ASSERT_TRUE(ctl);
    for (int surah = 78; surah <= 114; ++surah) {
      const int last = SurahCatalog::byNumber(surah)->verseCount;
      ctl->openSurah(surah, last);
      settle();
      ASSERT_EQ(ctl->page()->juzNumber(), juzMode ? 30 : 0);
      auto* flick = find("pageFlickable");
      VerseTextItem* para = nullptr;
      for (VerseTextItem* p : paragraphsUnder(view_->contentItem())) {
        if (p->surahNumber() == surah && p->isVisible()) para = p;
      }
      ASSERT_TRUE(flick && para) << surah;
      const auto lineInView = [&] {
        return para->mapToItem(flick, QPointF(0, para->verseTop(last - para->verseNumberOffset()))).y();
      };
      const qreal maxExtent = flick->property("contentHeight").toReal() - flick->height();
      const qreal offset = flick->property("contentY").toReal();
      const qreal landed = lineInView();
      const bool pageEndsFirst = offset + landed - 16 > maxExtent + 1;
      if (!pageEndsFirst) {
        EXPECT_NEAR(landed, 16.0, 1.0) << "surah " << surah << (juzMode ? " on the juz page" : "");
      } else {
        EXPECT_NEAR(offset, std::max<qreal>(0, maxExtent), 3.0) << "surah " << surah;
      }
      settle();
      EXPECT_NEAR(lineInView(), landed, 0.5) << "surah " << surah << " moved after landing";
    }
  }
}

// The verse being read keeps its start where it was through any number of
// changes in a row (face, size, colour preset, window width, through the
// settings sheet or not), and the place follows the user's own scrolling.
TEST_F(ReaderViewTest, TheVerseBeingReadKeepsItsPlaceThroughChangesInARow) {
  test::arabicFonts();  // every bundled face: each change lays the text out anew
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt;159"), 800, 900);
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  auto* flick = find("pageFlickable");
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(ctl && flick && para);
  // Where a verse's first line stands below the top of the view.
  const auto startInView = [&](int verse) { return para->mapToItem(flick, QPointF(0, para->verseTop(verse))).y(); };
  // The first verse whose first line is seen whole.
  const auto firstWhole = [&] {
    for (int v = 1; v <= para->verseCount(); ++v) {
      if (startInView(v) >= -0.5) return v;
    }
    return 0;
  };
  ASSERT_NEAR(startInView(159), 16, 1);
  ASSERT_EQ(firstWhole(), 159);

  struct Change {
    const char* name;
    const char* fontId;  // none: the window's width changes instead
    double size;
    const char* preset;
    int width;
    bool bySheet;
  };
  const Change changes[] = {
      {"Amiri Quran 42, Sepia, by the sheet", "amiri_quran", 42, "sepia", 0, true},
      {"Cairo 16", "cairo", 16, "sepia", 0, false},
      {"a wide window", nullptr, 0, nullptr, 1280, false},
      {"Amiri 34, Night, by the sheet", "amiri", 34, "night", 0, true},
      {"Night to Classic", "amiri", 34, "classic", 0, false},
      {"a narrow window", nullptr, 0, nullptr, 700, false},
      {"Me Quran 26", "me_quran", 26, "classic", 0, false},
  };
  int verse = 159;
  qreal offset = startInView(159);
  for (int round = 0; round < 2; ++round) {
    for (const Change& c : changes) {
      if (!c.fontId) {
        view_->resize(c.width, view_->height());
      } else if (c.bySheet) {
        QMetaObject::invokeMethod(root, "openReaderSettings");
        settle();
        QObject* sheet = findObject(view_->contentItem(), QStringLiteral("readerSettingsSheet"));
        ASSERT_TRUE(sheet) << c.name;
        sheet->setProperty("fontId", QString::fromLatin1(c.fontId));
        sheet->setProperty("fontSize", c.size);
        sheet->setProperty("colorPresetId", QString::fromLatin1(c.preset));
        QMetaObject::invokeMethod(sheet, "applySettings");
        ASSERT_TRUE(
            test::waitUntil([&] { return !findObject(view_->contentItem(), QStringLiteral("readerSettingsSheet")); }));
      } else {
        ASSERT_TRUE(ctl->settings()->applyReaderSettings(QString::fromLatin1(c.fontId), c.size,
                                                         QString::fromLatin1(c.preset), 6, false));
      }
      settle();
      EXPECT_NEAR(startInView(verse), offset, 1.0) << c.name << " (round " << round << ")";
      // 16 px hold no line: the verse is still the first one seen whole.
      if (round == 0) {
        EXPECT_EQ(firstWhole(), verse) << c.name;
      }
    }
    // The user scrolls on: the place is the verse now read at the top
    // (brought 40 px below it).
    flick->setProperty("contentY", flick->property("contentY").toReal() + 1500);
    settle();
    verse = firstWhole();
    flick->setProperty("contentY", flick->property("contentY").toReal() + startInView(verse) - 40);
    settle();
    offset = startInView(verse);
    ASSERT_NEAR(offset, 40, 1);
    ASSERT_GT(verse, 159);
  }
  // The bookmark button names that verse's neighbourhood, not one a dozen
  // verses back.
  const int shown = find("currentVerseLabel")->property("text").toString().mid(2).toInt();
  EXPECT_GE(shown, verse);
  EXPECT_LE(shown, verse + 25);
}

TEST_F(ReaderViewTest, HomeSearchAndBookmarksTab) {
  store_->setString(QStringLiteral("quran_bookmarks"),
                    QStringLiteral(R"([{"surahNumber":36,"verseNumber":12,"surahDisplayName":"Yaseen"}])"));
  QQuickItem* root = open(QString());
  auto* index = find("surahIndex");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->property("count").toInt(), 142);  // 114 surahs and 28 juz headers
  auto* search = find("surahSearch");
  search->forceActiveFocus();
  for (char ch : std::string(" BAQ")) QTest::keyClick(view_.get(), ch);
  settle();
  EXPECT_EQ(index->property("count").toInt(), 1);
  auto* pill = find("bookmarkCount");
  ASSERT_TRUE(pill);
  EXPECT_TRUE(pill->isVisible());
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  ctl->openSurah(36, 12);  // a bookmark card's tap
  settle();
  EXPECT_EQ(ctl->page()->selectedSurah(), 36);
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(para);
  EXPECT_EQ(para->bookmarkedVerses(), QList<int>{12});
}

TEST_F(ReaderViewTest, ReaderSettingsSheetChangesNothingUntilApply) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"));
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  struct Case {
    const char* name;
    bool apply;
    QString fontAfter;
    double speedAfter;
  };
  const Case cases[] = {{"dismissed", false, QStringLiteral("me_quran"), 0},
                        {"applied", true, QStringLiteral("amiri"), 6}};
  for (const auto& c : cases) {
    QMetaObject::invokeMethod(root, "openReaderSettings");
    settle();
    QObject* sheet = findObject(view_->contentItem(), QStringLiteral("readerSettingsSheet"));
    ASSERT_TRUE(sheet) << c.name;
    EXPECT_EQ(sheet->property("autoscrollSpeed").toDouble(), 6.0);  // "Slow" without a saved speed
    EXPECT_FALSE(sheet->property("customSpeed").toBool());
    sheet->setProperty("fontId", QStringLiteral("amiri"));
    QMetaObject::invokeMethod(sheet, c.apply ? "applySettings" : "dismiss");
    settle();
    EXPECT_EQ(ctl->settings()->fontId(), c.fontAfter) << c.name;
    EXPECT_EQ(store_->getString(QStringLiteral("quran_reader_font_id")).value_or(QStringLiteral("me_quran")),
              c.fontAfter)
        << c.name;
    EXPECT_EQ(store_->getDouble(QStringLiteral("quran_reader_autoscroll_speed")).value_or(0), c.speedAfter) << c.name;
    ASSERT_TRUE(
        test::waitUntil([&] { return !findObject(view_->contentItem(), QStringLiteral("readerSettingsSheet")); }));
  }
}

// Both reader sheets scroll with the mouse wheel and with the keys, and the
// reader has the key focus back once a sheet closes (Space again toggles
// autoscroll), however the sheet was closed.
TEST_F(ReaderViewTest, SheetsScrollByWheelAndKeysAndGiveTheFocusBack) {
  struct Case {
    const char* open;    // the reader function that opens the sheet
    const char* sheet;   // its object name
    const char* scroll;  // the Flickable inside it
  };
  const Case cases[] = {{"openReaderSettings", "readerSettingsSheet", "readerSettingsScroll"},
                        {"openWaqfSheet", "waqfSignsSheet", "waqfSignList"}};
  store_->setDouble(QStringLiteral("quran_reader_autoscroll_speed"), 15.0);
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), 1280, 800);
  auto* reader = root->property("reader").value<QQuickItem*>();
  ASSERT_TRUE(reader);
  auto* autoscroll = reader->property("autoscroll").value<QObject*>();
  // The app's snack bar host lies over the whole window in the overlay
  // layer, above the sheets, as in the running program. (Offscreen, the
  // wheel reached the sheets even while the host still took input; under
  // X11 it did not, so the host takes none now.)
  QQmlComponent hostComponent(view_->engine(), QUrl(QStringLiteral("qrc:/qt/qml/Kaltor/Shell/qml/SnackBarHost.qml")));
  std::unique_ptr<QObject> host(
      hostComponent.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(root)}}));
  ASSERT_TRUE(host) << hostComponent.errorString().toStdString();
  settle();
  for (const auto& c : cases) {
    for (const bool byEscape : {true, false}) {
      QObject* target =
          QString::fromLatin1(c.open) == QLatin1String("openReaderSettings") ? static_cast<QObject*>(root) : reader;
      if (QString::fromLatin1(c.open) == QLatin1String("openReaderSettings")) {
        auto* button = find("settingsButton");
        QTest::mouseMove(view_.get(), button->mapToScene(QPointF(20, 20)).toPoint());
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(20, 20)).toPoint());
      } else {
        QMetaObject::invokeMethod(target, c.open);
      }
      ASSERT_TRUE(test::waitUntil([&] { return findObject(view_->contentItem(), QString::fromLatin1(c.sheet)); }));
      QObject* sheet = findObject(view_->contentItem(), QString::fromLatin1(c.sheet));
      ASSERT_TRUE(test::waitUntil([&] { return sheet->property("opened").toBool(); }));
      auto* flick = qobject_cast<QQuickItem*>(findObject(view_->contentItem(), QString::fromLatin1(c.scroll)));
      ASSERT_TRUE(flick) << c.scroll;
      ASSERT_GT(flick->property("contentHeight").toReal(), flick->height()) << c.sheet;

      // The wheel, over the middle of the list.
      const QPoint middle = flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2)).toPoint();
      QTest::mouseMove(view_.get(), middle);
      // Delivered as the window system delivers it (spontaneous).
      static const QPointingDevice mouse(
          QStringLiteral("wheel mouse"), 4242, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
          QInputDevice::Capability::Position | QInputDevice::Capability::Scroll | QInputDevice::Capability::Hover, 1,
          3);
      QWheelEvent wheel(middle, view_->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &mouse);
      QSpontaneKeyEvent::setSpontaneous(&wheel);
      QCoreApplication::instance()->notify(view_.get(), &wheel);
      ASSERT_TRUE(test::waitUntil([&] { return flick->property("contentY").toReal() > 10; }));

      // The keys: End to the bottom, Home back to the top, even while the
      // list has not yet made its last rows (it only guesses its height).
      const auto origin = [&] { return flick->property("originY").toReal(); };
      QTest::keyClick(view_.get(), Qt::Key_End);
      const qreal bottom = origin() + flick->property("contentHeight").toReal() - flick->height();
      EXPECT_NEAR(flick->property("contentY").toReal(), bottom, 1.0) << c.sheet;
      test::drawFrames(view_.get());
      EXPECT_TRUE(flick->property("atYEnd").toBool()) << c.sheet << " stopped short of its end";
      QTest::keyClick(view_.get(), Qt::Key_Home);
      EXPECT_NEAR(flick->property("contentY").toReal(), origin(), 1.0) << c.sheet;
      QTest::keyClick(view_.get(), Qt::Key_Down);
      EXPECT_GT(flick->property("contentY").toReal(), 10) << c.sheet;

      if (byEscape) {
        QTest::keyClick(view_.get(), Qt::Key_Escape);
      } else {
        QMetaObject::invokeMethod(sheet, "dismiss");
      }
      ASSERT_TRUE(test::waitUntil([&] { return !findObject(view_->contentItem(), QString::fromLatin1(c.sheet)); }));
      EXPECT_TRUE(reader->hasActiveFocus()) << c.sheet;
      QTest::keyClick(view_.get(), Qt::Key_Space);
      EXPECT_EQ(autoscroll->property("statusName").toString(), QStringLiteral("running")) << c.sheet;
      QTest::keyClick(view_.get(), Qt::Key_Space);
      EXPECT_EQ(autoscroll->property("statusName").toString(), QStringLiteral("off")) << c.sheet;
    }
  }
}

TEST_F(ReaderViewTest, PickedSpeedStartsAutoscrollAtOnceAndIsSaved) {
  store_->setDouble(QStringLiteral("quran_reader_autoscroll_speed"), 20.0);
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"));
  auto* reader = root->property("reader").value<QQuickItem*>();
  QMetaObject::invokeMethod(reader, "pickAutoscrollSpeed");
  settle();
  QObject* sheet = findObject(view_->contentItem(), QStringLiteral("speedPickerSheet"));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->property("customSpeed").toBool());  // 20 is no preset
  EXPECT_EQ(sheet->property("speed").toDouble(), 20.0);
  QMetaObject::invokeMethod(sheet, "picked", Q_ARG(double, 35.0));
  auto* autoscroll = reader->property("autoscroll").value<QObject*>();
  EXPECT_EQ(autoscroll->property("statusName").toString(), QStringLiteral("running"));
  EXPECT_EQ(autoscroll->property("speed").toDouble(), 35.0);
  EXPECT_EQ(store_->getDouble(QStringLiteral("quran_reader_autoscroll_speed")), 35.0);
}

TEST_F(ReaderViewTest, WaqfSheetAppliesEveryChangeAtOnce) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"));
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  auto* reader = root->property("reader").value<QQuickItem*>();
  auto* para = find<VerseTextItem>("verseParagraph0");
  QMetaObject::invokeMethod(reader, "openWaqfSheet");
  settle();
  QObject* sheet = findObject(view_->contentItem(), QStringLiteral("waqfSignsSheet"));
  ASSERT_TRUE(sheet);
  sheet->setProperty("enabledColours", false);
  QMetaObject::invokeMethod(sheet, "applyChange");
  settle();
  EXPECT_FALSE(ctl->settings()->waqfColorsEnabled());
  EXPECT_FALSE(para->waqfColorsEnabled());
  EXPECT_EQ(store_->getBool(QStringLiteral("quran_reader_waqf_colors_enabled")), false);
}

// Each 44 x 44 square of the waqf sheet shows its sign (a mark, which alone
// draws nothing) in the sign's colour, filling the middle of the square.
TEST_F(ReaderViewTest, WaqfSheetSquaresShowTheirSigns) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), 800, 1400);
  auto* reader = root->property("reader").value<QQuickItem*>();
  QMetaObject::invokeMethod(reader, "openWaqfSheet");
  QObject* sheet = findObject(view_->contentItem(), QStringLiteral("waqfSignsSheet"));
  ASSERT_TRUE(sheet);
  sheet->setProperty("heightFraction", 0.95);
  ASSERT_TRUE(test::waitUntil([&] { return sheet->property("opened").toBool(); }));  // the sheet's opening
  settle();
  const QImage image = view_->grabWindow();
  QList<QQuickItem*> squares;
  std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
    if (item->objectName() == QLatin1String("waqfSignSquare") && item->isVisible()) squares.append(item);
    for (QQuickItem* child : item->childItems()) collect(child);
  };
  collect(view_->contentItem());
  ASSERT_GE(squares.size(), 6);
  const QStringList signs = {QStringLiteral("\u06D6"), QStringLiteral("\u06D7"), QStringLiteral("\u06D8"),
                             QStringLiteral("\u06D9"), QStringLiteral("\u06DA"), QStringLiteral("\u06DB"),
                             QStringLiteral("\u06DE")};
  for (QQuickItem* square : squares) {
    const QRectF box = square->mapRectToScene(QRectF(0, 0, square->width(), square->height()));
    if (!QRectF(image.rect()).contains(box)) continue;  // scrolled out of the sheet
    auto* glyph = square->childItems().value(0);
    ASSERT_TRUE(glyph);
    // Ink: pixels well apart from the square's own tint.
    const QColor fill = image.pixelColor(static_cast<int>(box.left()) + 3, static_cast<int>(box.center().y()));
    int inked = 0;
    QRect inkBox;
    for (int y = static_cast<int>(box.top()); y < static_cast<int>(box.bottom()); ++y)
      for (int x = static_cast<int>(box.left()); x < static_cast<int>(box.right()); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) < 90)
          continue;
        ++inked;
        inkBox |= QRect(x, y, 1, 1);
      }
    const QString text = glyph->property("text").toString();
    EXPECT_TRUE(signs.contains(text.right(1))) << text.toStdString();
    EXPECT_GE(inked, 3) << "the square of " << text.right(1).toStdString() << " is empty";
    EXPECT_NEAR(inkBox.center().x(), box.center().x(), 2.5) << "the sign " << text.right(1).toStdString();
    EXPECT_NEAR(inkBox.center().y(), box.center().y(), 2.5) << "the sign " << text.right(1).toStdString();
    // Each sign fills the middle of its square, the small ones too.
    EXPECT_GE(std::max(inkBox.width(), inkBox.height()), 18) << "the sign " << text.right(1).toStdString();
    EXPECT_LE(std::max(inkBox.width(), inkBox.height()), 36) << "the sign " << text.right(1).toStdString();
  }
}

}  // namespace
}  // namespace kaltor

namespace kaltor {
namespace {

// The speed picker is as tall as what it holds: no band of empty sheet
// under "Start".
TEST_F(ReaderViewTest, SpeedPickerSheetFitsItsContent) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), 800, 900);
  auto* reader = root->property("reader").value<QQuickItem*>();
  QMetaObject::invokeMethod(reader, "pickAutoscrollSpeed");
  settle();
  QObject* sheet = findObject(view_->contentItem(), QStringLiteral("speedPickerSheet"));
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(test::waitUntil([&] { return sheet->property("opened").toBool(); }));
  settle();
  auto* start = qobject_cast<QQuickItem*>(findObject(view_->contentItem(), QStringLiteral("startAutoscrollButton")));
  ASSERT_TRUE(start);
  const double below = view_->height() - start->mapToScene(QPointF(0, start->height())).y();
  EXPECT_GE(below, 8.0);
  EXPECT_LE(below, 40.0) << "empty sheet under Start: " << below << " px";
}

// The card that leads on is drawn for the page it sits on: over the light
// Classic page in the dark theme it takes the light page's blue and grey,
// and its arrow stands after its label, pointing on.
TEST_F(ReaderViewTest, NextSurahCardReadsAsForwardOnItsPage) {
  QQuickItem* root = open(QStringLiteral("001_al_faatiha.txt"), 800, 900);
  QObject* theme = AppRoot::forEngine(view_->engine())->theme();
  ASSERT_TRUE(theme);
  const QVariant before = theme->property("themeMode");
  theme->setProperty("themeMode", QVariant::fromValue(ThemeModeNotifier::Dark));
  settle();
  Q_UNUSED(root);
  auto* card = find("nextSection");
  ASSERT_TRUE(card);
  ASSERT_TRUE(test::waitUntil([&] { return card->isVisible(); }));
  EXPECT_EQ(card->property("blue").value<QColor>(), QColor(QStringLiteral("#2196F3")));
  EXPECT_EQ(card->property("grey").value<QColor>(), QColor(QStringLiteral("#757575")));
  auto* arrow = qobject_cast<QQuickItem*>(findObject(card, QStringLiteral("nextArrow")));
  ASSERT_TRUE(arrow);
  const QPointF arrowAt = arrow->mapToItem(card, QPointF(0, 0));
  EXPECT_GT(arrowAt.x(), card->width() / 2) << "the arrow stands at the card's far end";
  EXPECT_FALSE(arrow->property("mirror").toBool());
  theme->setProperty("themeMode", before);
}

// The keys read a surah verse by verse: the verse they are on is ringed and
// stays in view above the floating controls; PageDown, PageUp, Home and End
// scroll and take the keys along; Enter bookmarks the verse; Tab never
// jumps to the card at the page's end while it is off screen; Esc and
// Alt+Left leave the reader.
TEST_F(ReaderViewTest, KeysReadTheSurahVerseByVerse) {
  for (const int width : {360, 1280}) {
    SCOPED_TRACE(width);
    QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), width, 780);
    auto* ctl = root->property("controller").value<QuranScreenController*>();
    auto* reader = root->property("reader").value<QQuickItem*>();
    auto* flick = find("pageFlickable");
    auto* para = find<VerseTextItem>("verseParagraph0");
    ASSERT_TRUE(ctl && reader && flick && para);
    // Opened: the keys are on verse 1.
    ASSERT_TRUE(test::waitUntil([&] { return para->hasActiveFocus(); }));
    EXPECT_EQ(para->focusedVerse(), 1);
    const auto offset = [&] { return flick->property("contentY").toReal(); };
    const auto maxOffset = [&] { return flick->property("contentHeight").toReal() - flick->height(); };
    const auto visibleBottom = [&] { return flick->height() - reader->property("bottomClearance").toReal(); };
    // The focused verse's first line is in sight, above the floating controls.
    const auto focusedInSight = [&] {
      const QRectF r = para->mapRectToItem(flick, para->verseRect(para->focusedVerse()));
      return r.top() >= -0.5 && r.top() + para->verseLayout().linePitch() <= visibleBottom() + 0.5;
    };
    for (int i = 0; i < 40; ++i) {
      QTest::keyClick(view_.get(), Qt::Key_Down);
      ASSERT_TRUE(focusedInSight()) << "verse " << para->focusedVerse();
    }
    EXPECT_EQ(para->focusedVerse(), 41);
    EXPECT_GT(offset(), 0);
    QTest::keyClick(view_.get(), Qt::Key_Up);
    EXPECT_EQ(para->focusedVerse(), 40);
    EXPECT_TRUE(focusedInSight());

    // The ring: drawn in the page's accent colour around the verse.
    settle();
    EXPECT_TRUE(para->focusRingVisible());
    const QList<QRectF> ring = para->focusRingRects();
    ASSERT_GE(ring.size(), 4);
    const QImage image = view_->grabWindow();
    int ringed = 0;
    for (const QRectF& edge : ring) {
      const QPoint at = para->mapToScene(edge.center()).toPoint();
      if (!image.rect().contains(at)) continue;
      const QColor c = image.pixelColor(at);
      const QColor accent = para->focusRingColor();
      if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) + std::abs(c.blue() - accent.blue()) <
          40)
        ++ringed;
    }
    EXPECT_GE(ringed, 2) << "no ring drawn around the verse";

    // PageDown: a view on, less a little; the keys on the verse now read at
    // the top. PageUp: back.
    // (On a narrow window the top bar slides away and back as the page
    // scrolls, so the view's height changes with it.)
    const qreal before = offset();
    const int verseBefore = para->focusedVerse();
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    settle();
    const qreal paged = offset();
    EXPECT_GE(paged - before, visibleBottom() / 2 - 1);
    EXPECT_LE(paged - before, visibleBottom() + 1);
    EXPECT_GT(para->focusedVerse(), verseBefore);
    EXPECT_TRUE(focusedInSight());
    QTest::keyClick(view_.get(), Qt::Key_PageUp);
    settle();
    EXPECT_LE(offset(), paged - visibleBottom() / 2 + 1);
    EXPECT_LT(para->focusedVerse(), verseBefore + 10);
    EXPECT_TRUE(focusedInSight());

    // End and Home.
    QTest::keyClick(view_.get(), Qt::Key_End);
    EXPECT_NEAR(offset(), maxOffset(), 1.0);
    EXPECT_EQ(para->focusedVerse(), 286);
    QTest::keyClick(view_.get(), Qt::Key_Home);
    EXPECT_NEAR(offset(), 0, 1.0);
    EXPECT_EQ(para->focusedVerse(), 1);

    // Enter bookmarks the focused verse, and takes it off again.
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QTest::keyClick(view_.get(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(ctl->bookmarks()->isBookmarked(2, 2));
    EXPECT_EQ(para->bookmarkedVerses(), QList<int>{2});
    QTest::keyClick(view_.get(), Qt::Key_Enter);
    settle();
    EXPECT_FALSE(ctl->bookmarks()->isBookmarked(2, 2));

    // Tab from the middle of the surah: the card at its end is off screen
    // and no Tab stop; the page stays where it is.
    for (int i = 0; i < 30; ++i) QTest::keyClick(view_.get(), Qt::Key_Down);
    const qreal reading = offset();
    auto* card = find("nextSection");
    ASSERT_TRUE(card);
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    EXPECT_FALSE(para->hasActiveFocus());
    EXPECT_FALSE(card->hasActiveFocus());
    EXPECT_NEAR(offset(), reading, 1.0) << "Tab moved the page";
    // Shift+Tab from there reaches the top bar's last button, and the bar
    // comes back where scrolling down had hidden it (narrow windows).
    auto* bar = find("readerTopBar");
    ASSERT_TRUE(bar);
    if (width < 1100) {
      ASSERT_TRUE(test::waitUntil([&] { return bar->height() == 0.0; })) << "the bar stays on a narrow window";
    }
    para->forceActiveFocus();
    QTest::keyClick(view_.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QQuickItem* barButton = view_->activeFocusItem();
    ASSERT_TRUE(barButton);
    EXPECT_TRUE(bar->isAncestorOf(barButton));
    ASSERT_TRUE(test::waitUntil([&] { return bar->height() == 62.0; })) << "the bar stays hidden";
    const QRectF buttonInBar = barButton->mapRectToItem(bar, QRectF(0, 0, barButton->width(), barButton->height()));
    EXPECT_TRUE(QRectF(0, 0, bar->width(), bar->height()).contains(buttonInBar)) << "the button is clipped away";
    // At the end of the page, Tab reaches the card, which is in sight.
    para->forceActiveFocus();
    QTest::keyClick(view_.get(), Qt::Key_End);
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    EXPECT_TRUE(card->hasActiveFocus());
    const QRectF cardInView = card->mapRectToItem(flick, QRectF(0, 0, card->width(), card->height()));
    EXPECT_GE(cardInView.top(), 0);
    EXPECT_LE(cardInView.bottom(), flick->height() + 0.5);

    // Esc leaves the reader; so does Alt+Left. Either way the index has
    // the keys: the next key goes on from there.
    const auto indexHasTheKeys = [&] {
      QQuickItem* keys = view_->activeFocusItem();
      QQuickItem* home = find("quranHome");
      return keys && home && home->isAncestorOf(keys);
    };
    QTest::keyClick(view_.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(ctl->page()->selectedSurah(), 0);
    EXPECT_TRUE(indexHasTheKeys()) << "after Esc the keys are on " << view_->activeFocusItem();
    ctl->openSurah(1);
    settle();
    ASSERT_EQ(ctl->page()->selectedSurah(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return find<VerseTextItem>("verseParagraph0")->hasActiveFocus(); }));
    QTest::keyClick(view_.get(), Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(ctl->page()->selectedSurah(), 0);
    EXPECT_TRUE(indexHasTheKeys()) << "after Alt+Left the keys are on " << view_->activeFocusItem();
  }
}

// Depth first, in tree order: every interface under `iface`.
void walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& out, int depth = 0) {
  if (!iface || depth > 60) return;
  out.append(iface);
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), out, depth + 1);
}

// To a screen reader the reader's page reads as its header (the surah's
// title, the basmala) and then the verses on screen or near it, each an
// Arabic text named by its number; the verse the keys are on is the one
// with the focus. (That each move is told over the bus, the journeys hear.)
TEST_F(ReaderViewTest, ScreenReadersReadTheVersesNearTheView) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt;100"), 1280, 800);
  auto* para = find<VerseTextItem>("verseParagraph0");
  ASSERT_TRUE(root && para);
  ASSERT_TRUE(test::waitUntil([&] { return para->hasActiveFocus(); }));
  EXPECT_EQ(para->focusedVerse(), 100);

  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(para);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Al Baqara"));
  // Only the verses near the view, in order, the focused one among them.
  const int count = list->childCount();
  EXPECT_GE(count, 3);
  EXPECT_LE(count, 40);
  int first = 0;
  for (int i = 0; i < count; ++i) {
    QAccessibleInterface* verse = list->child(i);
    ASSERT_TRUE(verse);
    EXPECT_EQ(verse->role(), QAccessible::Paragraph);
    const int number = verse->text(QAccessible::Name).mid(6).toInt();
    if (i == 0) first = number;
    EXPECT_EQ(number, first + i);
    EXPECT_EQ(verse->parent(), list);
    EXPECT_EQ(list->indexOfChild(verse), i);
    QAccessibleTextInterface* text = verse->textInterface();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(0, text->characterCount()), para->verses().at(number - 1));
    int start = -1, end = -1;
    EXPECT_EQ(text->attributes(0, &start, &end), QStringLiteral("language:ar;"));
    EXPECT_EQ(end, text->characterCount());
    if (number == 100) {
      EXPECT_TRUE(verse->state().focused);
      EXPECT_FALSE(verse->state().offscreen);
      EXPECT_TRUE(verse->rect().intersects(QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size())));
    }
  }
  EXPECT_LE(first, 100);
  EXPECT_GE(first + count - 1, 100);

  // The window's tree holds the page in reading order: the surah's title
  // and the basmala, then its verses.
  QList<QAccessibleInterface*> tree;
  walk(QAccessible::queryAccessibleInterface(view_.get()), tree);
  const auto at = [&](QAccessible::Role role, const QString& name) {
    for (int i = 0; i < tree.size(); ++i) {
      if (tree[i]->role() == role && tree[i]->text(QAccessible::Name) == name) return i;
    }
    return -1;
  };
  const int title = at(QAccessible::Heading, QStringLiteral("سورة البقرة"));
  const int basmala = at(QAccessible::StaticText, basmalaText());
  const int verses = tree.indexOf(list);
  ASSERT_GE(title, 0);
  ASSERT_GT(basmala, title);
  EXPECT_GT(verses, basmala);
  for (const int at : {title, basmala}) {
    QAccessibleTextInterface* text = tree[at]->textInterface();
    ASSERT_TRUE(text) << tree[at]->text(QAccessible::Name).toStdString();
    int start = -1, end = -1;
    EXPECT_TRUE(text->attributes(0, &start, &end).contains(QLatin1String("language:ar")))
        << tree[at]->text(QAccessible::Name).toStdString();
  }

  // The verse the keys are on has the focus, with the keys.
  QTest::keyClick(view_.get(), Qt::Key_Down);
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view_.get());
  ASSERT_TRUE(window->focusChild());
  EXPECT_EQ(window->focusChild()->text(QAccessible::Name), QStringLiteral("Verse 101"));
  EXPECT_TRUE(window->focusChild()->state().focused);
  EXPECT_FALSE(list->state().focused);
  // Bookmarked by Enter: its name says so; its action does the same.
  QTest::keyClick(view_.get(), Qt::Key_Return);
  settle();
  QAccessibleInterface* focused = window->focusChild();
  EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Verse 101, bookmarked"));
  QAccessibleActionInterface* actions = focused->actionInterface();
  ASSERT_TRUE(actions);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  settle();
  EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Verse 101"));
}

// A juz page reads on across its surahs: to a screen reader each surah's
// title and then its verses, listed under its name; by keys, Down from one
// surah's last verse goes on to the next one's first, Up back, End to the
// juz's last verse and Home to its first.
TEST_F(ReaderViewTest, KeysAndScreenReadersGoOnAcrossTheSurahsOfAJuz) {
  store_->setBool(QStringLiteral("quran_reader_juz_mode"), true);
  QQuickItem* root = open(QString(), 1280, 800);
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  ASSERT_TRUE(ctl);
  ctl->openSurah(78);
  settle();
  ASSERT_EQ(ctl->page()->juzNumber(), 30);
  QList<VerseTextItem*> paragraphs;
  for (VerseTextItem* p : paragraphsUnder(view_->contentItem())) {
    if (p->isVisible() && p->verseCount() > 0) paragraphs.append(p);
  }
  ASSERT_EQ(paragraphs.size(), 37);  // An-Naba to An-Naas
  VerseTextItem* naba = paragraphs.first();
  VerseTextItem* naziat = paragraphs.at(1);
  VerseTextItem* naas = paragraphs.last();
  ASSERT_TRUE(test::waitUntil([&] { return naba->hasActiveFocus(); }));
  EXPECT_EQ(naba->focusedVerse(), 1);

  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view_.get());
  const auto focusedName = [&] {
    QAccessibleInterface* f = window->focusChild();
    return f ? f->text(QAccessible::Name) + QLatin1Char('/') + f->parent()->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(focusedName(), QStringLiteral("Verse 1/An Naba"));
  for (int i = 0; i < 40; ++i) QTest::keyClick(view_.get(), Qt::Key_Down);
  EXPECT_TRUE(naziat->hasActiveFocus());
  EXPECT_EQ(naziat->focusedVerse(), 1);
  EXPECT_EQ(focusedName(), QStringLiteral("Verse 1/An Naazi Aat"));
  QTest::keyClick(view_.get(), Qt::Key_Up);
  EXPECT_TRUE(naba->hasActiveFocus());
  EXPECT_EQ(naba->focusedVerse(), 40);
  QTest::keyClick(view_.get(), Qt::Key_End);
  EXPECT_TRUE(naas->hasActiveFocus());
  EXPECT_EQ(naas->focusedVerse(), 6);
  EXPECT_EQ(focusedName(), QStringLiteral("Verse 6/An Naas"));
  QTest::keyClick(view_.get(), Qt::Key_Home);
  EXPECT_TRUE(naba->hasActiveFocus());
  EXPECT_EQ(naba->focusedVerse(), 1);

  // In the tree: each surah's title, then the list of its verses.
  QList<QAccessibleInterface*> tree;
  walk(window, tree);
  QStringList order;
  for (QAccessibleInterface* i : tree) {
    if (i->role() == QAccessible::Heading || i->role() == QAccessible::List) order.append(i->text(QAccessible::Name));
  }
  const qsizetype naziatTitle = order.indexOf(QStringLiteral("سورة النازعات"));
  ASSERT_GT(naziatTitle, 0);
  EXPECT_EQ(order.at(naziatTitle - 1), QStringLiteral("An Naba"));
  EXPECT_EQ(order.at(naziatTitle - 2), QStringLiteral("سورة النبأ"));
  EXPECT_EQ(order.value(naziatTitle + 1), QStringLiteral("An Naazi Aat"));
}

// On a phone-sized window the page ends far enough below its last line that
// the floating bookmark button (and the time chip) never cover it, on the
// juz page and on the surah page.
TEST_F(ReaderViewTest, TheLastLineIsNeverUnderTheFloatingControls) {
  for (const bool juzMode : {true, false}) {
    store_->setBool(QStringLiteral("quran_reader_juz_mode"), juzMode);
    QQuickItem* root = open(QString(), 360, 780);
    auto* ctl = root->property("controller").value<QuranScreenController*>();
    ctl->openSurah(114);
    settle();
    ASSERT_EQ(ctl->page()->juzNumber(), juzMode ? 30 : 0);
    auto* flick = find("pageFlickable");
    ASSERT_TRUE(flick);
    flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
    settle();
    VerseTextItem* last = nullptr;
    for (VerseTextItem* p : paragraphsUnder(view_->contentItem())) {
      if (p->isVisible() && p->verseCount() > 0) last = p;
    }
    ASSERT_TRUE(last);
    const VerseLayout& layout = last->verseLayout();
    const QRectF ink = last->mapRectToScene(layout.lineInk(layout.lineCount() - 1));
    auto* button = find("currentVerseBookmarkButton");
    ASSERT_TRUE(button && button->isVisible());
    const QRectF buttonBox = button->parentItem()->mapRectToScene(
        QRectF(0, 0, button->parentItem()->width(), button->parentItem()->height()));
    const QRectF view = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()));
    EXPECT_LE(ink.bottom(), view.bottom()) << (juzMode ? "juz" : "surah");
    EXPECT_LT(ink.bottom(), buttonBox.top()) << "the bookmark button covers the last words of An Naas";
  }
}

// The page's scroll bar is drawn for the page it lies on: on the light
// Classic page in the dark theme it stands out from the page.
TEST_F(ReaderViewTest, TheScrollBarStandsOutOnThePage) {
  QQuickItem* root = open(QStringLiteral("002_al_baqara.txt"), 1280, 800);
  QObject* theme = AppRoot::forEngine(view_->engine())->theme();
  const QVariant before = theme->property("themeMode");
  struct Case {
    ThemeModeNotifier::Mode mode;
    const char* preset;
  };
  const Case cases[] = {{ThemeModeNotifier::Dark, "classic"}, {ThemeModeNotifier::Light, "night"}};
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  for (const Case& c : cases) {
    theme->setProperty("themeMode", QVariant::fromValue(c.mode));
    // The style's scheme follows the theme from the window's root, as the
    // program's root sets it (Material.Light 0, Material.Dark 1).
    QQmlProperty(root, QStringLiteral("Material.theme"), qmlContext(root))
        .write(c.mode == ThemeModeNotifier::Dark ? 1 : 0);
    ASSERT_TRUE(
        ctl->settings()->applyReaderSettings(QStringLiteral("me_quran"), 26, QString::fromLatin1(c.preset), 6, false));
    settle();
    auto* bar = find("pageScrollBar");
    ASSERT_TRUE(bar);
    auto* thumb = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(thumb);
    const QColor page = ctl->settings()->backgroundColor();
    const QColor colour = thumb->property("color").value<QColor>();
    // The thumb as drawn over the page.
    const auto over = [&](int fg, int bg) { return colour.alphaF() * fg + (1 - colour.alphaF()) * bg; };
    const auto luminance = [](double r, double g, double b) {
      const auto lin = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    };
    const double l1 =
        luminance(over(colour.red(), page.red()), over(colour.green(), page.green()), over(colour.blue(), page.blue()));
    const double l2 = luminance(page.red(), page.green(), page.blue());
    const double contrast = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    EXPECT_GE(contrast, 1.5) << c.preset << ": the thumb is lost on the page";
  }
  theme->setProperty("themeMode", before);
}

// The time left is worked out afresh for each surah: after "Next surah" it
// is not shown at the top of the new surah from the previous one's start.
TEST_F(ReaderViewTest, TheTimeLeftStartsOverWithTheNextSurah) {
  QQuickItem* root = open(QStringLiteral("001_al_faatiha.txt"), 800, 600);
  auto* reader = root->property("reader").value<QQuickItem*>();
  auto* state = reader->property("viewState").value<QuranReaderViewState*>();
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  ASSERT_TRUE(state && ctl);
  qint64 now = 1'000'000;
  state->setClock([&] { return now; });
  ctl->openSurah(2);
  settle();
  auto* flick = find("pageFlickable");
  flick->setProperty("contentY", 10.0);
  now += 60'000;
  flick->setProperty("contentY", 600.0);
  state->refresh();
  EXPECT_FALSE(state->remainingText().isEmpty());  // read for a minute: an estimate
  // "Next surah" (its tap opens the next surah the same way).
  ctl->openSurah(3);
  settle();
  now += 500;
  flick->setProperty("contentY", 300.0);
  state->refresh();
  EXPECT_TRUE(state->remainingText().isEmpty()) << state->remainingText().toStdString();
  EXPECT_TRUE(find("timeRemainingChip")->isVisible() == false);
}

// The surah index builds no rows ahead of its view in the window's idle
// time: a search that leaves fewer rows than the one being built, and then
// the index going away (a surah opened), had Qt cancel that row by its old
// place ("DelegateModel::cancel: index out range 13 1"). The rows ahead are
// held unmade here, as a busy machine leaves them.
TEST_F(ReaderViewTest, SearchingTheIndexLeavesNoRowHalfMade) {
  static QStringList warnings;
  warnings.clear();
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("DelegateModel"))) warnings.append(message);
    if (previous) previous(type, context, message);
  });
  const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
  QQmlIncubationController held;  // incubates nothing unless told
  incubation_ = &held;
  QQuickItem* root = open(QString(), 800, 900);
  auto* ctl = root->property("controller").value<QuranScreenController*>();
  auto* search = find("surahSearch");
  ASSERT_TRUE(ctl && search);
  // Down the rows by Tab, as a keyboard user reads the index.
  search->forceActiveFocus();
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    settle();
  }
  // A search typed, taken back whole, one with no match, and then one
  // surah's name pasted over it.
  search->forceActiveFocus();
  const auto type = [&](const char* text) {
    for (const char* ch = text; *ch; ++ch) {
      QTest::keyClick(view_.get(), *ch);
      settle();
    }
  };
  const auto replaceAll = [&](Qt::Key key) {
    QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view_.get(), key, key == Qt::Key_V ? Qt::ControlModifier : Qt::NoModifier);
    settle();
  };
  type("baq");
  replaceAll(Qt::Key_Backspace);
  type("115");
  QGuiApplication::clipboard()->setText(QStringLiteral("baq"));
  replaceAll(Qt::Key_V);
  EXPECT_EQ(ctl->index()->count(), 1);
  ctl->openSurah(2);
  settle();
  view_.reset();
  incubation_ = nullptr;
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace kaltor
