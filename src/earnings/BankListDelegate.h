#pragma once

#include <QString>

namespace earnings {

// Told by the bank list which bank the broker chose.
class BankListDelegate {
public:
    virtual ~BankListDelegate() = default;
    virtual void BankListWith(const QString& bankName, int row) = 0;
};

}  // namespace earnings
