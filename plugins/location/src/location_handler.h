// The handler of the location channel (channels/location_channel.h) over a
// Qt Positioning source.
//
// Methods and answers:
//   isLocationServiceEnabled -> bool: a position source exists and offers a
//                               positioning method.
//   checkPermission, requestPermission -> "deniedForever" once the backend
//                               refused access (Qt 6.4 has no permission API
//                               and no prompt of its own), else "whileInUse".
//   getCurrentPosition -> {latitude, longitude, accuracy} or an error with the
//                               code PERMISSION_DENIED, SERVICE_DISABLED,
//                               TIMEOUT or POSITION_UNAVAILABLE. The wait is
//                               bounded by the source's timeout plus a margin.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>

#include "channels/location_channel.h"
#include "ui_channels.h"

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace kaltor {

class LocationHandler : public QObject {
  Q_OBJECT
 public:
  static inline const QString kChannel = ui::channels::location::kName;
  // How long one position request may take: the source's own timeout.
  static constexpr int kPositionTimeoutMs = 30'000;
  // Extra time before the plug-in answers TIMEOUT itself when the source
  // never reports.
  static constexpr int kWatchdogMarginMs = 2'000;

  // Makes the position source, or none when the platform has none.
  using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

  // Registers the handler on `messenger`; it is removed when this object goes.
  LocationHandler(ui::Messenger* messenger, SourceFactory factory, QObject* parent = nullptr,
                  int timeoutMs = kPositionTimeoutMs);
  ~LocationHandler() override;

  // geoclue2 on Linux (desktop id "kaltor"), else the platform's default.
  static QGeoPositionInfoSource* createPlatformSource(QObject* parent);

  void handle(const QString& method, const QVariant& arguments, const ui::MethodResult& result);

 private:
  QGeoPositionInfoSource* source();
  void requestPosition(const ui::MethodResult& result);
  void answerAll(const ui::MethodResponse& response);
  void onPosition(const QGeoPositionInfo& info);
  void onError(int error);

  QPointer<ui::Messenger> messenger_;
  SourceFactory factory_;
  int timeoutMs_;
  QGeoPositionInfoSource* source_ = nullptr;
  bool sourceTried_ = false;
  bool accessRefused_ = false;
  QList<ui::MethodResult> pending_;
  QTimer watchdog_;
};

}  // namespace kaltor
