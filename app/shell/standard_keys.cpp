#include "shell/standard_keys.h"

#include <QKeySequence>

namespace kaltor {

QVariantList StandardKeys::back() {
  QVariantList texts;
  for (const QKeySequence& sequence : QKeySequence::keyBindings(QKeySequence::Back))
    texts.append(sequence.toString(QKeySequence::PortableText));
  return texts;
}

QVariantList StandardKeys::pageBack() {
  QVariantList texts = back();
  const QString escape = QKeySequence(Qt::Key_Escape).toString(QKeySequence::PortableText);
  if (!texts.contains(escape)) texts.append(escape);
  return texts;
}

}  // namespace kaltor
