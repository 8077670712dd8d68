// What an item tells assistive technology beyond Qt 6.4's Accessible
// attached properties:
//
//   AppText { text: dua.arabic; AccessibleExtra.language: "ar" }
//   DuaCard { AccessibleExtra.expandable: true; AccessibleExtra.expanded: open }
//   TextField { echoMode: TextInput.Password
//               AccessibleExtra.secret: true; AccessibleExtra.name: qsTr("Password") }
//   Item { AccessibleExtra.hidden: covered }     // a page under a modal layer
//
// - `language`: the item's text is exposed through the text interface with
//   the text attribute "language:<language>" (Qt exposes an empty text for
//   static text, and no language at all).
// - `expandable`, `expanded`: the expandable and expanded (or collapsed)
//   states.
// - `secret`: a field that holds a secret exposes its role (password text)
//   and its name, never its text: no value, an empty text interface, also
//   while the secret is shown on screen. Qt 6.4 drops the name of a password
//   field whatever is set; `name` gives it.
// - `name`: the accessible name, over Qt's.
// - `hidden`: the item and everything in it are not exposed (no children,
//   not showing), while it stays drawn: a page under a sheet, a dialog or a
//   guide. The item must be accessible itself (give it an Accessible.role).
//
// An item with this attached object gets an accessible interface of ours
// that wraps the one Qt Quick makes for it and changes only the above. Qt
// Quick makes one only for an accessible item: a control, or an item with an
// Accessible property set.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace kaltor {

class AccessibleExtra : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("AccessibleExtra is an attached property.")
  QML_ATTACHED(kaltor::AccessibleExtra)
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed FINAL)
  Q_PROPERTY(bool expandable READ expandable WRITE setExpandable NOTIFY changed FINAL)
  Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY changed FINAL)
  Q_PROPERTY(bool secret READ secret WRITE setSecret NOTIFY changed FINAL)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed FINAL)
  Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY changed FINAL)
 public:
  explicit AccessibleExtra(QObject* attachee);
  ~AccessibleExtra() override;
  static AccessibleExtra* qmlAttachedProperties(QObject* object);
  // The attached object of `object`, or none.
  static AccessibleExtra* of(const QObject* object);

  QString language() const { return language_; }
  void setLanguage(const QString& language);
  bool expandable() const { return expandable_; }
  void setExpandable(bool expandable);
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  bool secret() const { return secret_; }
  void setSecret(bool secret);
  QString name() const { return name_; }
  void setName(const QString& name);
  bool hidden() const { return hidden_; }
  void setHidden(bool hidden);

 signals:
  void changed();

 private:
  const QObject* attachee_;
  QString language_;
  bool expandable_ = false;
  bool expanded_ = false;
  bool secret_ = false;
  QString name_;
  bool hidden_ = false;
};

}  // namespace kaltor
