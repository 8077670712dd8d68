// Typed client of the window-manager plug-in: the top-level window's state,
// size and position, in logical pixels. Replies arrive later on the UI
// thread; when a context object is given and destroyed first, they are
// dropped.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace ui {
class Messenger;
struct MethodResponse;
}  // namespace ui

namespace kaltor {

class WindowManager {
 public:
  // true when the plug-in carried the request out.
  using Done = std::function<void(bool ok)>;
  // None when the question could not be answered.
  using BoolReply = std::function<void(std::optional<bool>)>;
  using SizeReply = std::function<void(std::optional<QSize>)>;
  using BoundsReply = std::function<void(std::optional<QRect>)>;

  explicit WindowManager(ui::Messenger* messenger);

  void ensureInitialized(Done done = {}, QObject* context = nullptr);
  void waitUntilReadyToShow(Done done = {}, QObject* context = nullptr);

  void isFullScreen(BoolReply reply, QObject* context = nullptr);
  void setFullScreen(bool fullScreen, Done done = {}, QObject* context = nullptr);
  void isMaximized(BoolReply reply, QObject* context = nullptr);
  void maximize(Done done = {}, QObject* context = nullptr);
  void unmaximize(Done done = {}, QObject* context = nullptr);
  void isMinimized(BoolReply reply, QObject* context = nullptr);
  void minimize(Done done = {}, QObject* context = nullptr);
  void restore(Done done = {}, QObject* context = nullptr);

  void getSize(SizeReply reply, QObject* context = nullptr);
  void setSize(QSize size, Done done = {}, QObject* context = nullptr);
  void getBounds(BoundsReply reply, QObject* context = nullptr);
  void setBounds(QRect bounds, Done done = {}, QObject* context = nullptr);
  void center(Done done = {}, QObject* context = nullptr);
  void show(Done done = {}, QObject* context = nullptr);
  void focus(Done done = {}, QObject* context = nullptr);

 private:
  void call(const QString& method, const QVariant& arguments, std::function<void(const ui::MethodResponse&)> handle,
            QObject* context);
  void command(const QString& method, const QVariant& arguments, Done done, QObject* context);
  void query(const QString& method, BoolReply reply, QObject* context);

  ui::Messenger* messenger_;
};

}  // namespace kaltor
