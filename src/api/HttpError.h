#pragma once

#include <QString>

namespace api {

// Why a generic request ran its failure block. Screens treat the failure block as a signal only;
// the fields are there for diagnostics and tests.
struct HttpError {
    enum class Kind {
        NotBuilt,      // the request could not be built (no usable base URL); nothing was sent
        Network,       // no connection, connection dropped, timeout
        HttpStatus,    // an answer arrived with a status outside 200-299
    };
    Kind kind = Kind::Network;
    int httpStatus = 0;   // the status line's code when one arrived, else 0
    QString text;         // the network layer's description
};

}  // namespace api
