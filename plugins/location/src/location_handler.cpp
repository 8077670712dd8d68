#include "location_channel.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QVariantMap>

#include <cmath>
#include <utility>

namespace kaltor {

LocationChannel::LocationChannel(ui::Messenger* messenger, SourceFactory factory, QObject* parent, int timeoutMs)
    : QObject(parent), messenger_(messenger), factory_(std::move(factory)), timeoutMs_(timeoutMs) {
  watchdog_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    answerAll(
        ui::MethodResponse::error(QStringLiteral("TIMEOUT"), QStringLiteral("No position within the time limit.")));
  });
  if (messenger_) {
    messenger_->setHandler(kChannel, [this](const QString& method, const QVariant& arguments,
                                            const ui::MethodResult& result) { handle(method, arguments, result); });
  }
}

LocationChannel::~LocationChannel() {
  if (messenger_) messenger_->setHandler(kChannel, {});
  // Unanswered calls answer "not implemented" when their results go.
}

QGeoPositionInfoSource* LocationChannel::createPlatformSource(QObject* parent) {
  QGeoPositionInfoSource* source = nullptr;
#if defined(Q_OS_LINUX)
  source = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"),
                                                {{QStringLiteral("desktopId"), QStringLiteral("kaltor")}}, parent);
#endif
  if (!source) source = QGeoPositionInfoSource::createDefaultSource(parent);
  return source;
}

QGeoPositionInfoSource* LocationChannel::source() {
  if (!sourceTried_) {
    sourceTried_ = true;
    source_ = factory_ ? factory_(this) : nullptr;
    if (source_) {
      source_->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
      connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &LocationChannel::onPosition);
      connect(source_, &QGeoPositionInfoSource::errorOccurred, this,
              [this](QGeoPositionInfoSource::Error error) { onError(static_cast<int>(error)); });
    }
  }
  return source_;
}

void LocationChannel::handle(const QString& method, const QVariant&, const ui::MethodResult& result) {
  if (method == QLatin1String("isLocationServiceEnabled")) {
    QGeoPositionInfoSource* s = source();
    result.success(s != nullptr && s->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods);
  } else if (method == QLatin1String("checkPermission") || method == QLatin1String("requestPermission")) {
    QGeoPositionInfoSource* s = source();
    const bool refused = accessRefused_ || (s && s->error() == QGeoPositionInfoSource::AccessError);
    result.success(refused ? QStringLiteral("deniedForever") : QStringLiteral("whileInUse"));
  } else if (method == QLatin1String("getCurrentPosition")) {
    requestPosition(result);
  } else {
    result.notImplemented();
  }
}

void LocationChannel::requestPosition(const ui::MethodResult& result) {
  QGeoPositionInfoSource* s = source();
  if (!s) {
    result.error(QStringLiteral("SERVICE_DISABLED"), QStringLiteral("No position source on this system."));
    return;
  }
  pending_.append(result);
  if (pending_.size() > 1) return;  // one request serves every caller waiting
  watchdog_.start(timeoutMs_ + kWatchdogMarginMs);
  s->requestUpdate(timeoutMs_);
}

void LocationChannel::answerAll(const ui::MethodResponse& response) {
  watchdog_.stop();
  const QList<ui::MethodResult> waiting = std::exchange(pending_, {});
  for (const ui::MethodResult& result : waiting) result.respond(response);
}

void LocationChannel::onPosition(const QGeoPositionInfo& info) {
  if (pending_.isEmpty()) return;
  const QGeoCoordinate c = info.coordinate();
  if (!info.isValid() || !c.isValid() || !std::isfinite(c.latitude()) || !std::isfinite(c.longitude())) {
    answerAll(ui::MethodResponse::error(QStringLiteral("POSITION_UNAVAILABLE"),
                                        QStringLiteral("The source reported no usable position.")));
    return;
  }
  QVariantMap position{{QStringLiteral("latitude"), c.latitude()}, {QStringLiteral("longitude"), c.longitude()}};
  if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
    position.insert(QStringLiteral("accuracy"), info.attribute(QGeoPositionInfo::HorizontalAccuracy));
  answerAll(ui::MethodResponse::success(position));
}

void LocationChannel::onError(int error) {
  switch (static_cast<QGeoPositionInfoSource::Error>(error)) {
    case QGeoPositionInfoSource::AccessError:
      accessRefused_ = true;
      answerAll(ui::MethodResponse::error(QStringLiteral("PERMISSION_DENIED"),
                                          QStringLiteral("Access to the position was refused.")));
      break;
    case QGeoPositionInfoSource::ClosedError:
      answerAll(ui::MethodResponse::error(QStringLiteral("SERVICE_DISABLED"),
                                          QStringLiteral("The position source was closed.")));
      break;
    case QGeoPositionInfoSource::UpdateTimeoutError:
      answerAll(
          ui::MethodResponse::error(QStringLiteral("TIMEOUT"), QStringLiteral("No position within the time limit.")));
      break;
    case QGeoPositionInfoSource::NoError:
      break;
    default:
      answerAll(ui::MethodResponse::error(QStringLiteral("POSITION_UNAVAILABLE"),
                                          QStringLiteral("The position source failed.")));
      break;
  }
}

}  // namespace kaltor
