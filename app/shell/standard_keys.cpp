/*
 * Hands the platform's Back bindings to QML as texts and matches single key presses against the
 * same bindings.
 */
#include "shell/standard_keys.h"

#include <QKeySequence>

namespace kaltor {

QVariantList StandardKeys::back() {
  QVariantList texts;
  for (const QKeySequence& sequence : QKeySequence::keyBindings(QKeySequence::Back))
    texts.append(sequence.toString(QKeySequence::PortableText));
  return texts;
}

bool StandardKeys::isBack(int key, int modifiers) {
  // The keypad flag never takes part in a binding.
  const QKeyCombination pressed(Qt::KeyboardModifiers(modifiers & ~Qt::KeypadModifier), Qt::Key(key));
  for (const QKeySequence& sequence : QKeySequence::keyBindings(QKeySequence::Back)) {
    // A binding of several chords cannot match one press, so only sequences of length one are
    // compared.
    if (sequence.count() == 1 && sequence[0] == pressed) return true;
  }
  return false;
}

QVariantList StandardKeys::pageBack() {
  QVariantList texts = back();
  const QString escape = QKeySequence(Qt::Key_Escape).toString(QKeySequence::PortableText);
  // Esc is added only where the Back bindings lack it, so no text appears twice.
  if (!texts.contains(escape)) texts.append(escape);
  return texts;
}

}  // namespace kaltor
