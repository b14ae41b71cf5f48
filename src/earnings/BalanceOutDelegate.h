#pragma once

namespace earnings {

// Told by the withdrawal screen after an accepted application, or one whose answer was lost (yes),
// so the income list loads its incomes and figures again, where the broker has it.
class BalanceOutDelegate {
public:
    virtual ~BalanceOutDelegate() = default;
    virtual void BalanceOutWithRefresh(bool refresh) = 0;
};

}  // namespace earnings
