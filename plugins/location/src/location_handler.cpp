/*
 * Answers location calls from one Qt Positioning source, made on first need and then kept.
 * Position calls wait in pending_: the first starts a single update and the watchdog, later ones
 * join it. Whichever comes first, a position, an error or the watchdog, empties the queue with one
 * shared response. A refused access is remembered and changes the permission answers that follow.
 */
#include "location_handler.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QVariantMap>

#include <cmath>
#include <utility>

namespace kaltor {

namespace loc = ui::channels::location;

LocationHandler::LocationHandler(ui::Messenger* messenger, SourceFactory factory, QObject* parent, int timeoutMs)
    : QObject(parent), messenger_(messenger), factory_(std::move(factory)), timeoutMs_(timeoutMs) {
  watchdog_.setSingleShot(true);
  // Covers a source that emits neither a position nor an error; callers get the same code as for
  // the source's own timeout.
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    answerAll(
        ui::MethodResponse::error(loc::kTimeout, QStringLiteral("No position within the time limit.")));
  });
  if (messenger_) {
    messenger_->setHandler(kChannel, [this](const QString& method, const QVariant& arguments,
                                            const ui::MethodResult& result) { handle(method, arguments, result); });
  }
}

LocationHandler::~LocationHandler() {
  // The registered lambda holds a bare `this`, so it must be removed before the object goes. The
  // QPointer reads null when the messenger is already being destroyed, as when it is the parent
  // deleting this child.
  if (messenger_) messenger_->setHandler(kChannel, {});
  // Unanswered calls answer "not implemented" when their results go.
}

QGeoPositionInfoSource* LocationHandler::createPlatformSource(QObject* parent) {
  QGeoPositionInfoSource* source = nullptr;
#if defined(Q_OS_LINUX)
  source = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"),
                                                {{QStringLiteral("desktopId"), QStringLiteral("kaltor")}}, parent);
#endif
  // Also the way out on Linux when the geoclue2 plug-in gives no source.
  if (!source) source = QGeoPositionInfoSource::createDefaultSource(parent);
  return source;
}

QGeoPositionInfoSource* LocationHandler::source() {
  if (!sourceTried_) {
    // Set before the result is known, so a failed attempt counts too: a null source is remembered
    // and the factory is not run again.
    sourceTried_ = true;
    source_ = factory_ ? factory_(this) : nullptr;
    if (source_) {
      source_->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
      connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &LocationHandler::onPosition);
      connect(source_, &QGeoPositionInfoSource::errorOccurred, this,
              [this](QGeoPositionInfoSource::Error error) { onError(static_cast<int>(error)); });
    }
  }
  return source_;
}

void LocationHandler::handle(const QString& method, const QVariant&, const ui::MethodResult& result) {
  if (method == loc::kIsLocationServiceEnabled) {
    QGeoPositionInfoSource* s = source();
    result.success(s != nullptr && s->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods);
  } else if (method == loc::kCheckPermission || method == loc::kRequestPermission) {
    QGeoPositionInfoSource* s = source();
    // The source's own error covers a refusal raised before the signals were connected; the flag
    // keeps one that the source no longer reports.
    const bool refused = accessRefused_ || (s && s->error() == QGeoPositionInfoSource::AccessError);
    result.success(refused ? loc::kDeniedForever : loc::kWhileInUse);
  } else if (method == loc::kGetCurrentPosition) {
    requestPosition(result);
  } else {
    result.notImplemented();
  }
}

void LocationHandler::requestPosition(const ui::MethodResult& result) {
  QGeoPositionInfoSource* s = source();
  if (!s) {
    result.error(loc::kServiceDisabled, QStringLiteral("No position source on this system."));
    return;
  }
  // Queued before the update is requested, because the source may report an error from inside
  // requestUpdate, and answerAll reaches only the callers already in the list.
  pending_.append(result);
  // A joining caller shares the first one's deadline: joining 20 s into a 30 s request leaves it
  // about 10 s.
  if (pending_.size() > 1) return;  // one request serves every caller waiting
  // By default 30000 + 2000 = 32000 ms, so the source's own timeout normally comes first. Started
  // before requestUpdate so that an immediate error stops it; started afterwards, it would keep
  // running with nobody waiting.
  watchdog_.start(timeoutMs_ + kWatchdogMarginMs);
  s->requestUpdate(timeoutMs_);
}

void LocationHandler::answerAll(const ui::MethodResponse& response) {
  watchdog_.stop();
  // The list is emptied before anyone is answered: a caller that asks again from its answer then
  // starts a new request instead of changing the list being walked.
  const QList<ui::MethodResult> waiting = std::exchange(pending_, {});
  for (const ui::MethodResult& result : waiting) result.respond(response);
}

void LocationHandler::onPosition(const QGeoPositionInfo& info) {
  // An update nobody waits for is dropped.
  if (pending_.isEmpty()) return;
  const QGeoCoordinate c = info.coordinate();
  if (!info.isValid() || !c.isValid() || !std::isfinite(c.latitude()) || !std::isfinite(c.longitude())) {
    answerAll(ui::MethodResponse::error(loc::kPositionUnavailable,
                                        QStringLiteral("The source reported no usable position.")));
    return;
  }
  std::optional<double> accuracy;
  // Without this check a missing accuracy would be read as NaN; the empty optional says it is
  // absent.
  if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
    accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
  answerAll(ui::MethodResponse::success(loc::positionMap(c.latitude(), c.longitude(), accuracy)));
}

// Takes an int because the header only forward-declares the source class, whose nested enum cannot
// be named there.
void LocationHandler::onError(int error) {
  switch (static_cast<QGeoPositionInfoSource::Error>(error)) {
    case QGeoPositionInfoSource::AccessError:
      // Nothing clears this, so the permission answer stays "deniedForever" for the life of the
      // handler.
      accessRefused_ = true;
      answerAll(ui::MethodResponse::error(loc::kPermissionDenied,
                                          QStringLiteral("Access to the position was refused.")));
      break;
    case QGeoPositionInfoSource::ClosedError:
      answerAll(ui::MethodResponse::error(loc::kServiceDisabled,
                                          QStringLiteral("The position source was closed.")));
      break;
    case QGeoPositionInfoSource::UpdateTimeoutError:
      answerAll(
          ui::MethodResponse::error(loc::kTimeout, QStringLiteral("No position within the time limit.")));
      break;
    // Not a failure, so the callers go on waiting.
    case QGeoPositionInfoSource::NoError:
      break;
    default:
      answerAll(ui::MethodResponse::error(loc::kPositionUnavailable,
                                          QStringLiteral("The position source failed.")));
      break;
  }
}

}  // namespace kaltor
