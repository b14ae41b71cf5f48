/*
 * Moves a page index back and forth, reversing at either end; ticks, drags and single turns share
 * that index and direction, so each carries on from the last.
 */
#include "property/detail/CarouselPaging.h"

#include <algorithm>
#include <cmath>

namespace property {

int CarouselPaging::tick()
{
    if (m_count < 2) return m_page;
    // Turn first when the direction points past the end the strip rests on.
    if (!m_backward && m_page >= m_count - 1) m_backward = true;
    else if (m_backward && m_page <= 0) m_backward = false;
    // With three pages, going forward from page 0, successive ticks return 1, 2, 1, 0.
    m_page += m_backward ? -1 : 1;
    if (m_page == m_count - 1) m_backward = true;
    else if (m_page == 0) m_backward = false;
    return m_page;
}

void CarouselPaging::dragEnded(double beginOffset, double endOffset, double restOffset, double pageWidth)
{
    if (endOffset > beginOffset) m_backward = false;
    else if (endOffset < beginOffset) m_backward = true;
    else m_backward = pageWidth > 0 && m_count > 0 && std::abs(endOffset - (m_count - 1) * pageWidth) < 0.5;
    // Rounds to the nearest page: 700 at width 320 gives 2. The clamp absorbs overscroll.
    if (pageWidth > 0 && m_count > 0)
        m_page = std::clamp(int(std::lround(restOffset / pageWidth)), 0, m_count - 1);
}

bool CarouselPaging::turn(bool forward)
{
    const int to = m_page + (forward ? 1 : -1);
    // A refused turn leaves page and direction untouched.
    if (to < 0 || to >= m_count) return false;
    m_page = to;
    m_backward = !forward;
    if (m_page == m_count - 1) m_backward = true;
    else if (m_page == 0) m_backward = false;
    return true;
}

}  // namespace property
