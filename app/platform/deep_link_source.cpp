/*
 * Turns the deep-link channel's answers into one reply for the start link and signals for later
 * ones. startListening() sends the first poll; each successful answer emits one signal and leads
 * to the next poll, until a poll fails or the object is destroyed. A refused link raises
 * linkRefused() on both paths.
 */
#include "platform/deep_link_source.h"

#include <QPointer>

#include "channels/deep_links_channel.h"
#include "ui_channels.h"

namespace kaltor {
namespace {

namespace dl = ui::channels::deep_links;

QString failureText(const ui::MethodResponse& response) {
  if (response.kind == ui::MethodResponse::Kind::NotImplemented) return QStringLiteral("not implemented");
  QString text = response.errorCode;
  if (!response.errorMessage.isEmpty()) text += QStringLiteral(": ") + response.errorMessage;
  return text;
}

// The plug-in's word that a link was refused.
bool isRefusal(const QVariant& value) {
  // A map with any other reason does not count as a refusal, and both callers then report it as a
  // link that is not a text.
  return value.typeId() == QMetaType::QVariantMap &&
         value.toMap().value(dl::kRefused).toString() == dl::kTooLong;
}

}  // namespace

ChannelDeepLinkSource::ChannelDeepLinkSource(ui::Messenger* messenger, QObject* parent)
    : DeepLinkSource(parent), messenger_(messenger) {}

void ChannelDeepLinkSource::initialLink(InitialLinkReply reply, QObject* context) {
  // Without a messenger the reply runs inside this call, before it returns.
  if (!messenger_) {
    reply(std::nullopt, QStringLiteral("no deep-link channel"));
    return;
  }
  // The call is bound to `context`, not to this object, which may be gone when the answer comes.
  // The guard covers the signal alone; the reply runs either way.
  QPointer<ChannelDeepLinkSource> self(this);
  messenger_->invoke(
      dl::kName, dl::kGetInitialLink, {},
      [self, reply = std::move(reply)](const ui::MethodResponse& response) {
        if (!response.ok()) {
          reply(std::nullopt, failureText(response));
        } else if (isRefusal(response.value)) {
          if (self) emit self->linkRefused();
          reply(std::nullopt, QString());
        } else if (!response.value.isValid() || response.value.isNull()) {
          reply(std::nullopt, QString());
        } else if (response.value.typeId() == QMetaType::QString) {
          reply(response.value.toString(), QString());
        } else {
          reply(std::nullopt, QStringLiteral("the start link is not a text"));
        }
      },
      context);
}

void ChannelDeepLinkSource::startListening() {
  // The flag keeps a second call from starting a parallel poll. A failed poll clears it, so
  // listening can be started again.
  if (listening_ || !messenger_) return;
  listening_ = true;
  pollNext();
}

// One long poll at a time: the plug-in answers "nextLink" when a link
// arrives, and the next poll goes out after each answer. A failed poll ends
// the stream (without a plug-in every poll would fail at once).
void ChannelDeepLinkSource::pollNext() {
  QPointer<ChannelDeepLinkSource> self(this);
  messenger_->invoke(
      dl::kName, dl::kNextLink, {},
      [self](const ui::MethodResponse& response) {
        if (!self) return;
        if (!response.ok()) {
          // Cleared before the signal, so that a streamError handler can call startListening() at
          // once.
          self->listening_ = false;
          emit self->streamError(failureText(response));
          return;
        }
        if (response.value.typeId() == QMetaType::QString)
          emit self->linkReceived(response.value.toString());
        else if (isRefusal(response.value))
          emit self->linkRefused();
        else
          emit self->streamError(QStringLiteral("a link that is not a text"));
        // A handler of the signals above may have destroyed this object, so the guard is checked
        // again.
        if (self) self->pollNext();
      },
      this);
}

}  // namespace kaltor
