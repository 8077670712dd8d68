// Typed client of the deep-links plug-in: the link that started the program
// and the links that later starts hand over. Screens and services see links
// only through this interface, never the channel.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ui {
class Messenger;
}  // namespace ui

namespace kaltor {

class DeepLinkSource : public QObject {
  Q_OBJECT
 public:
  // `link` none: the program started without a link, or with one that was
  // refused (linkRefused tells it first). `error` is set (and `link` none)
  // when the start link could not be read.
  using InitialLinkReply = std::function<void(const std::optional<QString>& link, const QString& error)>;

  using QObject::QObject;

  // Asks for the start link; the reply comes later and is dropped when
  // `context` is destroyed first.
  virtual void initialLink(InitialLinkReply reply, QObject* context) = 0;
  // Starts delivering later links through linkReceived; calling it again
  // changes nothing.
  virtual void startListening() = 0;

 signals:
  void linkReceived(const QString& link);
  // A link (the start link or a later one) was longer than the program
  // takes and was not opened.
  void linkRefused();
  void streamError(const QString& error);
};

// The source over the plug-in's channel "kaltor/deep_links".
class ChannelDeepLinkSource : public DeepLinkSource {
  Q_OBJECT
 public:
  explicit ChannelDeepLinkSource(ui::Messenger* messenger, QObject* parent = nullptr);

  void initialLink(InitialLinkReply reply, QObject* context) override;
  void startListening() override;

 private:
  void pollNext();

  ui::Messenger* messenger_;
  bool listening_ = false;
};

}  // namespace kaltor
