// The positioning module: the machine's position source on Qt Positioning. Built as a module
// beside the app and loaded when a position is first asked for, so that starting the app does
// not load Qt Positioning.
#include "platform/kits/LocationKit.h"

#include <QGeoPositionInfoSource>
#include <QObject>

namespace {

class Source : public platform::PositionSource {
public:
    Source(QGeoPositionInfoSource* source, platform::PositionHandlers handlers) : m_source(source)
    {
        // The source is the context: nothing is called once it is gone.
        QObject::connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, m_source.get(),
                         [onPosition = handlers.onPosition](const QGeoPositionInfo& info) {
                             if (!info.isValid() || !onPosition) return;
                             onPosition(info.coordinate().latitude(), info.coordinate().longitude());
                         });
        QObject::connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, m_source.get(),
                         [onError = handlers.onError](QGeoPositionInfoSource::Error error) {
                             if (onError) onError(error == QGeoPositionInfoSource::AccessError);
                         });
    }
    void startUpdates() override { m_source->startUpdates(); }
    void stopUpdates() override { m_source->stopUpdates(); }

private:
    std::unique_ptr<QGeoPositionInfoSource> m_source;
};

class QtLocationModule : public QObject, public platform::LocationKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_LOCATION_KIT_IID)
    Q_INTERFACES(platform::LocationKit)

public:
    std::unique_ptr<platform::PositionSource> createDefaultSource(platform::PositionHandlers handlers) override
    {
        QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
        if (!source) return nullptr;
        return std::make_unique<Source>(source, std::move(handlers));
    }
};

}  // namespace

#include "QtLocationModule.moc"
