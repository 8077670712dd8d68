// The content of the athkaar categories: the items and recommended surah
// entries of each category, and the map from every AthkaarType to its content.
#pragma once

#include "athkaar/athkaar_item.h"
#include "content/athkaar_type.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>

namespace kaltor {

struct AthkaarContent {
  QList<AthkaarItem> items;  // ascending order
  QStringList surahs;        // surah requests, exactly as stored

  bool isEmpty() const { return items.isEmpty() && surahs.isEmpty(); }
};

// Content is shared read-only once built; identity (the same pointer) tells
// an unchanged category from an equal copy.
using AthkaarContentPtr = std::shared_ptr<const AthkaarContent>;

// The one shared empty content of every category without a file and every
// file that failed to load.
AthkaarContentPtr emptyAthkaarContent();

// Every AthkaarType mapped to its content, in the order of the enum.
class AthkaarContentMap {
 public:
  AthkaarContentMap();  // every category empty

  const AthkaarContentPtr& at(AthkaarType type) const { return slots_[static_cast<size_t>(type)]; }
  void set(AthkaarType type, AthkaarContentPtr content);

 private:
  std::array<AthkaarContentPtr, kAllAthkaarTypes.size()> slots_;
};

}  // namespace kaltor
