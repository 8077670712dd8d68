// What assistive technology is given beyond Qt's own interfaces: a password
// field's role and name but never its text, a text's language, a card's
// expanded state, a covered page's absence; and the announcer's words.
#include "shell/accessible_extra.h"
#include "shell/announcer.h"
#include "shell/app_root.h"
#include "shell/modal_layers.h"
#include "shell/snack_bar.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Reads back through Qt's accessibility interfaces what a small QML scene offers, and checks how
// spoken messages are gathered. The fixture compiles the scene from inline source, which needs the
// Kaltor.Shell plugin imported here, and puts it in a shown window. Its tests look items up by
// objectName, change a property on the item or on its attached AccessibleExtra object, and ask the
// same interface again. The announcer tests do without the scene and wait on a signal, since
// announcements come later from the event loop.
Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)

namespace kaltor {
namespace {

class AccessibleExtraTest : public ::testing::Test {
 protected:
  // Every item is made accessible by an Accessible property, as a screen
  // reader's presence would make the text fields.
  void SetUp() override {
    // Must come before the component is compiled, because the scene's import of Kaltor.Shell is
    // looked up under this resource path.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import QtQuick.Controls
      import Kaltor.Shell
      Item {
        width: 400; height: 400
        TextField { objectName: "plain"; echoMode: TextInput.Password; text: "hunter2"; Accessible.name: "Plain" }
        TextField {
          objectName: "secret"; echoMode: TextInput.Password; text: "hunter2"; Accessible.name: "Password"
          AccessibleExtra.secret: true; AccessibleExtra.name: "Password"
        }
        Text { objectName: "arabic"; text: "بسم الله"; Accessible.name: text; AccessibleExtra.language: "ar" }
        Button { objectName: "card"; text: "Patience"; Accessible.name: text; AccessibleExtra.expandable: true }
        Item {
          objectName: "page"; width: 100; height: 100
          Accessible.role: Accessible.Pane; AccessibleExtra.hidden: false
          Text { text: "under the sheet"; Accessible.name: text }
        }
      })",
                      QUrl(QStringLiteral("qrc:/test.qml")));
    // The caller owns what create() returns, and setParentItem() below sets just the visual
    // parent, so the unique_ptr remains the one owner.
    root.reset(qobject_cast<QQuickItem*>(component.create()));
    // A scene that does not compile gives null here. A fatal failure in SetUp() also keeps the
    // test body from running, so no test goes on without a root.
    ASSERT_TRUE(root) << component.errorString().toStdString();
    window.resize(400, 400);
    root->setParentItem(window.contentItem());
    window.show();
  }

  QQuickItem* item(const char* name) {
    QQuickItem* found = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  // The interface belongs to Qt's accessibility cache, so callers must not delete it. It stays
  // valid while the item lives, which lets a test hold it across property changes.
  QAccessibleInterface* face(const char* name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item(name));
    EXPECT_TRUE(iface) << name;
    return iface;
  }
  // Gives an empty string both for an interface without text and for one whose text is empty.
  static QString allText(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
  }

  // Members are destroyed in reverse order: the scene goes first, then the window it is shown in,
  // and the engine that made it last.
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> root;
};

TEST_F(AccessibleExtraTest, APasswordFieldGivesItsRoleAndNameNeverItsText) {
  // What Qt gives alone: the password itself.
  EXPECT_EQ(face("plain")->text(QAccessible::Value), QStringLiteral("hunter2"));

  QAccessibleInterface* secret = face("secret");
  for (bool shown : {false, true}) {
    // Switching to Normal puts the password in plain sight on screen, and the interface must still
    // withhold it. The pointer fetched before the loop is reused, so the answers have to hold for
    // both modes.
    item("secret")->setProperty("echoMode", shown ? 0 /* Normal */ : 2 /* Password */);
    EXPECT_EQ(secret->role(), QAccessible::EditableText) << shown;
    EXPECT_TRUE(secret->state().passwordEdit) << shown;
    EXPECT_EQ(secret->text(QAccessible::Name), QStringLiteral("Password")) << shown;
    EXPECT_EQ(secret->text(QAccessible::Value), QString()) << shown;
    // The field keeps a text interface, just an empty one; the lines below call through it, hence
    // the fatal check.
    ASSERT_NE(secret->textInterface(), nullptr);
    EXPECT_EQ(secret->textInterface()->characterCount(), 0) << shown;
    // The range 0 to 7 would cover the whole of "hunter2".
    EXPECT_EQ(secret->textInterface()->text(0, 7), QString()) << shown;
    int start = -1, end = -1;
    EXPECT_EQ(secret->textInterface()->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString());
  }
  // Nothing writes the secret through the interface either.
  secret->setText(QAccessible::Value, QStringLiteral("other"));
  EXPECT_EQ(item("secret")->property("text").toString(), QStringLiteral("hunter2"));
}

TEST_F(AccessibleExtraTest, ATextGivesItsWordsInItsLanguage) {
  QAccessibleInterface* arabic = face("arabic");
  EXPECT_EQ(arabic->text(QAccessible::Name), QStringLiteral("بسم الله"));
  EXPECT_EQ(allText(arabic), QStringLiteral("بسم الله"));
  int start = -1, end = -1;
  // Offset 3 lies inside the text, yet the run reported is the whole of it, 0 to 8, with the end
  // exclusive. Starting both at -1 shows that the call really fills them in.
  EXPECT_EQ(arabic->textInterface()->attributes(3, &start, &end), QStringLiteral("language:ar;"));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 8);
}

TEST_F(AccessibleExtraTest, AnExpandableCardSaysWhetherItIsOpen) {
  QAccessibleInterface* card = face("card");
  EXPECT_EQ(card->role(), QAccessible::Button);
  for (bool open : {false, true, false}) {
    // Returns the attached object the QML scene already made for this item, so the change lands
    // where the interface reads it.
    qmlAttachedPropertiesObject<AccessibleExtra>(item("card"))->setProperty("expanded", open);
    const QAccessible::State state = card->state();
    EXPECT_TRUE(state.expandable);
    EXPECT_EQ(bool(state.expanded), open);
    // Collapsed has to be the opposite of expanded, not merely unset; the third pass checks that
    // closing the card again restores it.
    EXPECT_EQ(bool(state.collapsed), !open);
  }
}

TEST_F(AccessibleExtraTest, AHiddenPageShowsNothingOfItself) {
  QAccessibleInterface* page = face("page");
  // Fatal because the next line uses the child without a null check.
  ASSERT_EQ(page->childCount(), 1);
  EXPECT_EQ(page->child(0)->text(QAccessible::Name), QStringLiteral("under the sheet"));
  QObject* extra = qmlAttachedPropertiesObject<AccessibleExtra>(item("page"));
  extra->setProperty("hidden", true);
  // The QML item itself is still visible; only the accessibility tree loses its child, and the
  // same interface must give it back once hidden is false again.
  EXPECT_EQ(page->childCount(), 0);
  EXPECT_EQ(page->child(0), nullptr);
  EXPECT_TRUE(page->state().invisible);
  extra->setProperty("hidden", false);
  EXPECT_EQ(page->childCount(), 1);
  EXPECT_FALSE(page->state().invisible);
}

TEST(Announcer, SaysWhatOneEventSaysAsOneAnnouncementAndTheSameWordsAgain) {
  Announcer announcer(nullptr);
  QSignalSpy announced(&announcer, &Announcer::announced);
  announcer.say(QStringLiteral("1 of 3"));
  // Blank text adds neither words nor an extra stop: the three calls, made before the event loop
  // runs, give "1 of 3. Item 2 of 24".
  announcer.say(QStringLiteral("  "));
  announcer.say(QStringLiteral("Item 2 of 24"));
  ASSERT_TRUE(announced.wait(10000));
  EXPECT_EQ(announcer.text(), QStringLiteral("1 of 3. Item 2 of 24"));
  announcer.say(QStringLiteral("1 of 3"));
  // Waiting between the calls keeps them apart; said in one go they would be joined into one
  // announcement.
  ASSERT_TRUE(announced.wait(10000));
  announcer.say(QStringLiteral("1 of 3"));
  ASSERT_TRUE(announced.wait(10000));
  EXPECT_EQ(announced.count(), 3);
  // The last two announcements have the same text, so text() alone cannot tell them apart; the
  // serial goes up for each.
  EXPECT_EQ(announcer.serial(), 3);
  EXPECT_EQ(announcer.text(), QStringLiteral("1 of 3"));
}

// Every message of the snack bar is said as it comes on screen, and the
// layers open over the page are counted until they close or go.
TEST(Announcer, SaysEachSnackBarMessageAndCountsTheModalLayers) {
  QQmlEngine engine;
  AppRoot* root = AppRoot::forEngine(&engine);
  QSignalSpy announced(root->announcer(), &Announcer::announced);
  root->snackBar()->show(QStringLiteral("These credentials do not match our records."), SnackBar::Failure);
  ASSERT_TRUE(announced.wait(10000));
  EXPECT_EQ(root->announcer()->text(), QStringLiteral("These credentials do not match our records."));

  ModalLayers layers(nullptr);
  // Held by pointer so that it can be destroyed while still counted.
  auto sheet = std::make_unique<QObject>();
  QObject dialog;
  layers.add(sheet.get());
  layers.add(&dialog);
  // Adding the same layer twice counts it once, so the count is 2 here and a single remove() later
  // takes the dialog out.
  layers.add(&dialog);
  EXPECT_EQ(layers.count(), 2);
  // Destroyed without remove(), the sheet must still leave the count, which goes from 2 to 1.
  sheet.reset();
  EXPECT_EQ(layers.count(), 1);
  layers.remove(&dialog);
  EXPECT_EQ(layers.count(), 0);
}

TEST(Announcer, SentencesEndEachPartOnce) {
  // "Item 2 of 3" gains a full stop, the parts ending in "." or "!" keep their own, the empty part
  // vanishes without a stray space, and the last part, "Next", is left open.
  EXPECT_EQ(Announcer::sentences({QStringLiteral("Item 2 of 3"), QStringLiteral("He is the One."),
                                  QString(), QStringLiteral("Done!"), QStringLiteral("Next")}),
            QStringLiteral("Item 2 of 3. He is the One. Done! Next"));
}

}  // namespace
}  // namespace kaltor
