// Shared fixtures of the athkaar tests: content built in memory, and the real
// preference file and counting upload hook of temp_prefs.h.
#pragma once

#include "athkaar/athkaar_content.h"
#include "temp_prefs.h"

#include <QStringList>

namespace kaltor::test {

// Content with items of these repeat values (texts "item0", "item1", ...).
inline AthkaarContentPtr contentWithRepeats(std::initializer_list<qint64> repeats, QStringList surahs = {}) {
  auto content = std::make_shared<AthkaarContent>();
  qint64 order = 0;
  for (qint64 repeat : repeats) {
    content->items.append(AthkaarItem{QStringLiteral("item%1").arg(order), repeat, order, QString()});
    ++order;
  }
  content->surahs = std::move(surahs);
  return content;
}

}  // namespace kaltor::test
