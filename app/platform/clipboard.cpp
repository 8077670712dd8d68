/*
 * Sets the clipboard text only after a cast shows that the application object is a
 * QGuiApplication, which the clipboard needs; a null instance fails the cast too.
 */
#include "platform/clipboard.h"

#include "platform/log.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kaltor {

void Clipboard::copyText(const QString& text) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    logOperationError(QStringLiteral("Clipboard.copyText"), QStringLiteral("no GUI application"));
    return;
  }
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace kaltor
