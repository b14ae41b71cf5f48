#pragma once

namespace property {

// The step that recommends clients to a building, confirmed from a rules pop-up or called
// directly by a recommend button.
class makeSureDelegate {
public:
    virtual ~makeSureDelegate() = default;
    virtual void btnClick() = 0;
};

}  // namespace property
