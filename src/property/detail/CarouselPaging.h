#pragma once

namespace property {

// Where the building's picture strip goes next: back and forth over the pages, one page per
// timer tick, never past either end; a drag by the broker sets the direction.
class CarouselPaging {
public:
    explicit CarouselPaging(int count = 0) : m_count(count) {}

    int count() const { return m_count; }
    int page() const { return m_page; }
    bool backward() const { return m_backward; }

    // One tick: the page moved to (unchanged with fewer than two pages).
    int tick();
    // A drag ended at `endOffset` after beginning at `beginOffset` (horizontal, in points, with
    // pages `pageWidth` wide); the strip then rests at `restOffset`.
    void dragEnded(double beginOffset, double endOffset, double restOffset, double pageWidth);
    // Turned by one page by the keys, forward or back, never past either end; the timer then goes
    // on the way the strip was turned. Whether it moved.
    bool turn(bool forward);

private:
    int m_count = 0;
    int m_page = 0;
    bool m_backward = false;
};

}  // namespace property
