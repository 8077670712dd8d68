#include "standard_keys.h"

#include <QKeySequence>

namespace kaltor {

QVariantList StandardKeys::back() {
  QVariantList texts;
  for (const QKeySequence& sequence : QKeySequence::keyBindings(QKeySequence::Back))
    texts.append(sequence.toString(QKeySequence::PortableText));
  return texts;
}

}  // namespace kaltor
