#pragma once

namespace clients {

// Told by the client form after it saved a client, so the list that opened it can load again.
class AddClientDelegate {
public:
    virtual ~AddClientDelegate() = default;
    virtual void addClientDelegateWithRefresh(bool refresh) = 0;
};

}  // namespace clients
