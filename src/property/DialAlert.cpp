/*
 * Offers a telephone text for dialling in an alert and opens the dial address once the call button
 * is tapped. The address is worked out first, so a text without a number never brings up an alert.
 */
#include "property/DialAlert.h"

#include "platform/core/Application.h"
#include "platform/views/AlertView.h"
#include "property/PropertyTexts.h"
#include "support/Dial.h"

#include <QUrl>

namespace property {

bool DialAlert::show(const QString& telephone)
{
    const QString url = support::Dial::urlFor(telephone);
    if (url.isEmpty()) return false;
    auto alert = platform::AlertView::create(telephone.trimmed(), QString(), nullptr, QString::fromUtf8(texts::kCancel),
                                             {QString::fromUtf8(texts::kCall)});
    // The handler keeps its own copy of the address. Index 1 is the call button, the one after
    // cancel; other indexes dial nothing.
    alert->onClick = [url](int index) {
        if (index != 1) return;
        if (auto* app = platform::Application::instance()) app->openURL(QUrl(url));
    };
    alert->show();
    return true;
}

}  // namespace property
