// Routes incoming links: the link that started the program and the links
// that later starts hand over, each turned into a router location by
// deepLinkLocation and opened with go (the whole page stack is replaced).
// Set up once for the life of the application: starting it again changes
// nothing, so a rebuilt frame never routes the start link a second time
// (a verification or deletion link would send its request again).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace kaltor {

class DeepLinkSource;
class Router;

class DeepLinkService : public QObject {
  Q_OBJECT
 public:
  DeepLinkService(DeepLinkSource* source, Router* router, QString webHost, QObject* parent = nullptr);

  // Listens for later links and routes the start link, while `context` (the
  // application frame) exists; links arriving after it is gone are dropped.
  // Only the first call does anything.
  void start(QObject* context);
  bool started() const { return started_; }

  // Logs the link (never its query) and goes to its location, if any.
  void routeLink(const QString& link);

  static constexpr const char* kTooLongNotice = "This link is too long to open.";

 signals:
  // Something the user should know about a link (the application shows it
  // in the snack bar).
  void notice(const QString& text);

 private:
  void listen();
  void handleInitialLink();

  QPointer<DeepLinkSource> source_;
  QPointer<Router> router_;
  QString webHost_;
  QPointer<QObject> context_;
  bool started_ = false;
};

}  // namespace kaltor
