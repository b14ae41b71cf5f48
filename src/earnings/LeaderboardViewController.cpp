#include "earnings/LeaderboardViewController.h"

#include "platform/views/Button.h"
#include "platform/views/View.h"

namespace earnings {

LeaderboardViewController::LeaderboardViewController() : EarningsPlaceholder(QStringLiteral("排行榜")) {}

void LeaderboardViewController::viewDidLoad()
{
    EarningsPlaceholder::viewDidLoad();
    auto* holder = new platform::View(QRectF(0, 0, 160, 28));
    const QStringList titles{QStringLiteral("推荐客户"), QStringLiteral("带看楼盘")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new platform::Button(QRectF(i * 80, 0, 80, 28), holder);
        b->setTitle(titles[i]);
        b->setFontSize(13);
        b->setTitleColor(platform::rgb(233, 87, 87));
        b->setTitleColor(Qt::white, platform::Button::Selected);
        b->setBorder(1, platform::rgb(233, 87, 87));
        b->addTarget([this, i] { selectSegment(i); });
        m_parts[i] = b;
    }
    navigationItem().titleView = holder;
    selectSegment(0);
}

void LeaderboardViewController::selectSegment(int index)
{
    m_segment = index;
    for (int i = 0; i < 2; ++i) {
        if (!m_parts[i]) continue;
        m_parts[i]->setSelected(i == index);
        m_parts[i]->setBackgroundColor(i == index ? platform::rgb(233, 87, 87) : QColor(Qt::white));
    }
    navigationItemChanged();
}

}  // namespace earnings
