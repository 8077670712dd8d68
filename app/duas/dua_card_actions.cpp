/*
 * Builds a dua from the texts a card passes in and puts its copy text on the clipboard. QML
 * reaches the object as a singleton, which takes its clipboard from the application's services.
 */
#include "duas/dua_card_actions.h"

#include "duas/duas_content.h"
#include "platform/app_services.h"
#include "platform/clipboard.h"
#include "shell/engine_singleton.h"

#include <QQmlEngine>

namespace kaltor {

DuaCardActions::DuaCardActions(Clipboard* clipboard, QObject* parent) : QObject(parent), clipboard_(clipboard) {
  // The fallback clipboard is a child of this object and is deleted with it; one passed in is not
  // taken over.
  if (!clipboard_) clipboard_ = new Clipboard(this);
}

DuaCardActions* DuaCardActions::create(QQmlEngine* qml, QJSEngine*) {
  return engineSingleton<DuaCardActions>(qml,
                                         [](AppRoot& root) { return new DuaCardActions(root.services().clipboard); });
}

QString DuaCardActions::copy(const QString& arabic, const QString& transliteration, const QString& translation,
                             const QString& source) {
  Dua dua;
  dua.arabic = arabic;
  dua.transliteration = transliteration;
  dua.translation = translation;
  dua.source = source;
  // The layout of the text comes from Dua, so it is not built a second time here.
  const QString text = dua.copyText();
  clipboard_->copyText(text);
  return text;
}

}  // namespace kaltor
