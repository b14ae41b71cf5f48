#pragma once

#include <QString>

namespace clients {

// Told by the car booking's client picker which client was tapped: id, name, phone and sex as the
// list gives them ("男" for a male client).
class SelectClientViewDelegate {
public:
    virtual ~SelectClientViewDelegate() = default;
    virtual void selectClientWithcid(const QString& cid, const QString& cname, const QString& cnamePhone,
                                     const QString& sex) = 0;
};

}  // namespace clients
