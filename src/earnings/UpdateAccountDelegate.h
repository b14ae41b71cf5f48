#pragma once

namespace earnings {

// Told by the bank card form after a card was saved, or a save whose answer was lost (yes), so
// the opener loads the card again.
class UpdateAccountDelegate {
public:
    virtual ~UpdateAccountDelegate() = default;
    // The spelling is kept as the form has always called it.
    virtual void updateAccuntWithRefresh(bool refresh) = 0;
};

}  // namespace earnings
