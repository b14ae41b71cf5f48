#pragma once

namespace property {

// Told by the city picker after it stored the chosen city.
class CitySelectDelegate {
public:
    virtual ~CitySelectDelegate() = default;
    virtual void cityrefresh() = 0;
};

}  // namespace property
