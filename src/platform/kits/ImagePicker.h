#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The phone's image picker. The photo library is a file dialog for pictures that opens in the
// pictures folder; the camera takes one still where a camera exists. Tests hand back an image through setTestImage instead.
class ImagePicker {
public:
    enum class Source { PhotoLibrary, Camera };
    using Done = std::function<void(const QImage& image)>;  // a null image: cancelled

    static bool isSourceTypeAvailable(Source source);
    // Opens the picker for the source. `done` runs once, later, on the main thread (not at all when
    // the parent goes while the file dialog is open).
    static void pick(Source source, QWidget* parent, Done done);

    // Tests: the next picks answer with this image (a null image = the broker cancelled)
    // instead of opening anything; std::nullopt goes back to the real picker.
    static void setTestImage(std::optional<QImage> image);
    // Tests: pretend a camera exists or not; std::nullopt asks the system.
    static void setCameraAvailableForTesting(std::optional<bool> available);
    static int pickCount();
    // The real picker and camera check again, and no picks counted (tests, between cases).
    static void reset();
};

}  // namespace platform
