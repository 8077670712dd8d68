// The factory of every QML singleton that has state. A type's
//   static T* create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<T>(qml); }
// hands QML the T that the engine's service set (AppRoot) holds; the set keeps
// ownership. A section's type that the set may not hold yet passes `make`,
// which builds it from the set on first use; the set then holds it.
#pragma once

#include "shell/app_root.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <cstddef>
#include <type_traits>

namespace kaltor {

template <class T, class Make = std::nullptr_t>
T* engineSingleton(QQmlEngine* engine, Make make = nullptr) {
  // This Qt builds a default-constructible singleton itself and never calls
  // its create(): QML would get a second object beside the set's.
  static_assert(!std::is_default_constructible_v<T>,
                "a singleton made by engineSingleton must have no default constructor");
  AppRoot* root = AppRoot::forEngine(engine);
  Q_ASSERT(root);
  T* object = root->object<T>();
  if constexpr (!std::is_null_pointer_v<Make>) {
    if (!object) {
      object = make(*root);
      root->hold(object);
    }
  }
  Q_ASSERT(object);
  QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
  return object;
}

}  // namespace kaltor
