#include "shell/accessible_extra.h"

#include "shell/static_accessible_text.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHash>
#include <QPointer>
#include <QQuickItem>

namespace kaltor {

namespace {

// The attached objects by the item they belong to. An item's interface can
// be asked for while its QML object is still being made (an Accessible
// property set before this one sends an event), before QML knows the
// attached object: the factory looks here.
QHash<const QObject*, AccessibleExtra*>& extras() {
  static QHash<const QObject*, AccessibleExtra*> map;
  return map;
}

// Set while the factory asks Qt Quick for its own interface of an item.
bool askingQtQuick = false;

// Qt Quick's interface of an item with the changes its AccessibleExtra asks
// for. Qt's interface stays in the accessibility cache under an id of its
// own (the cache keeps an object's latest interface for the object); it is
// deleted with this one.
class ExtraInterface : public QAccessibleInterface, public StaticAccessibleText {
 public:
  ExtraInterface(QObject* object, AccessibleExtra* extra, QAccessibleInterface* inner)
      : object_(object), extra_(extra), inner_(inner), innerId_(QAccessible::uniqueId(inner)) {}
  ~ExtraInterface() override {
    // The cache may have deleted it already (the cache itself going away).
    if (QAccessible::accessibleInterface(innerId_) == inner_) QAccessible::deleteAccessibleInterface(innerId_);
  }

  bool isValid() const override { return object_ && inner_->isValid(); }
  QObject* object() const override { return object_; }
  QWindow* window() const override { return inner_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return inner_->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return hidden() ? nullptr : inner_->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return hidden() ? nullptr : inner_->childAt(x, y); }
  QAccessibleInterface* parent() const override { return inner_->parent(); }
  QAccessibleInterface* child(int index) const override { return hidden() ? nullptr : inner_->child(index); }
  int childCount() const override { return hidden() ? 0 : inner_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return hidden() ? -1 : inner_->indexOfChild(child);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name && extra_ && !extra_->name().isEmpty()) return extra_->name();
    if (type == QAccessible::Value && secret()) return QString();
    return inner_->text(type);
  }
  void setText(QAccessible::Text type, const QString& text) override {
    if (type == QAccessible::Value && secret()) return;
    inner_->setText(type, text);
  }
  QRect rect() const override { return inner_->rect(); }
  QAccessible::Role role() const override { return inner_->role(); }
  QAccessible::State state() const override {
    QAccessible::State state = inner_->state();
    if (!extra_) return state;
    if (extra_->secret()) state.passwordEdit = true;
    if (extra_->expandable()) {
      state.expandable = true;
      state.expanded = extra_->expanded();
      state.collapsed = !extra_->expanded();
    }
    if (extra_->hidden()) {
      state.invisible = true;
      state.focusable = false;
      state.focused = false;
    }
    return state;
  }
  QColor foregroundColor() const override { return inner_->foregroundColor(); }
  QColor backgroundColor() const override { return inner_->backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && (secret() || !language().isEmpty()))
      return static_cast<QAccessibleTextInterface*>(this);
    return inner_->interface_cast(type);
  }
  void virtual_hook(int id, void* data) override { inner_->virtual_hook(id, data); }

  // The text interface: the item's text in its language, or nothing at all
  // for a secret.
  QString content() const override {
    if (secret() || !object_) return QString();
    const QString shown = object_->property("text").toString();
    return shown.isEmpty() ? inner_->text(QAccessible::Name) : shown;
  }
  QString contentLanguage() const override { return secret() ? QString() : language(); }

 private:
  bool secret() const { return extra_ && extra_->secret(); }
  bool hidden() const { return extra_ && extra_->hidden(); }
  QString language() const { return extra_ ? extra_->language() : QString(); }

  QPointer<QObject> object_;
  QPointer<AccessibleExtra> extra_;
  QAccessibleInterface* inner_;
  QAccessible::Id innerId_;
};

QAccessibleInterface* extraFactory(const QString&, QObject* object) {
  if (askingQtQuick || !object) return nullptr;
  AccessibleExtra* extra = extras().value(object);
  if (!extra || !qobject_cast<QQuickItem*>(object)) return nullptr;
  askingQtQuick = true;
  QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
  askingQtQuick = false;
  if (!inner) return nullptr;
  return new ExtraInterface(object, extra, inner);
}

void installFactoryOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(extraFactory);
}

}  // namespace

AccessibleExtra::AccessibleExtra(QObject* attachee) : QObject(attachee), attachee_(attachee) {
  installFactoryOnce();
  extras().insert(attachee, this);
  // An interface made for the item before this object existed is Qt's own:
  // dropped, so that the next one asked for is ours.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(attachee);
  if (made && !dynamic_cast<ExtraInterface*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

AccessibleExtra::~AccessibleExtra() {
  auto found = extras().find(attachee_);
  if (found != extras().end() && found.value() == this) extras().erase(found);
}

AccessibleExtra* AccessibleExtra::qmlAttachedProperties(QObject* object) { return new AccessibleExtra(object); }

AccessibleExtra* AccessibleExtra::of(const QObject* object) { return extras().value(object); }

namespace {

void notify(QObject* item, QAccessible::Event type) {
  if (!item || !QAccessible::isActive()) return;
  QAccessibleEvent event(item, type);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void AccessibleExtra::setLanguage(const QString& language) {
  if (language_ == language) return;
  language_ = language;
  emit changed();
}

void AccessibleExtra::setExpandable(bool expandable) {
  if (expandable_ == expandable) return;
  expandable_ = expandable;
  emit changed();
}

void AccessibleExtra::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  emit changed();
  if (expandable_ && parent() && QAccessible::isActive()) {
    QAccessible::State states;
    states.expanded = true;
    states.collapsed = true;
    QAccessibleStateChangeEvent event(parent(), states);
    QAccessible::updateAccessibility(&event);
  }
}

void AccessibleExtra::setSecret(bool secret) {
  if (secret_ == secret) return;
  secret_ = secret;
  emit changed();
}

void AccessibleExtra::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  emit changed();
  notify(parent(), QAccessible::NameChanged);
}

void AccessibleExtra::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  emit changed();
  notify(parent(), hidden ? QAccessible::ObjectHide : QAccessible::ObjectShow);
}

}  // namespace kaltor
