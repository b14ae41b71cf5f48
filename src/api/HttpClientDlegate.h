#pragma once

#include "api/Answer.h"

#include <QString>

namespace api {

// The answers of HttpClient's request methods, one optional callback per method. Every callback
// runs on the main thread with a status (yes: an answer arrived with an HTTP status of 200-299;
// no: the exchange failed, timed out or the request could not be built) and the answer: the
// parsed JSON object, or nothing on status no and on status yes when the body was not a JSON
// object. A delegate implements the callbacks it needs; the others do nothing.
//
// The client does not own its delegate. A request in flight holds the delegate it was sent for
// until its callback has run, so a screen that was left still gets its answer.
class HttpClientDlegate {
public:
    virtual ~HttpClientDlegate() = default;

    virtual void getHomeCitylistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getLoginWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getidentifySmsWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getUserCheckvericodeWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getidentifyEmailWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getuserRegisterWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getuserChangepasswordWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getuserResetpasswordWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getHomeHouselistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void gethomeNewslistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void gethomeArealistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void gethomeHousedetailWithStatus(bool /*status*/, const Answer& /*result*/) {}
    // Echoes the request's tag, house id and flag; after a failed exchange (status no) the tag,
    // an empty house id and yes.
    virtual void getuserAddcollectedhouseWithStatus(bool /*status*/, const Answer& /*result*/, int /*ltag*/,
                    const QString& /*houseId*/, bool /*addorrm*/) {}
    virtual void getcustomerContactcarWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getCustomerGetcustomerlistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getcustomeraddcustomerWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getcustomerGetcustomerdetailWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getcustomerRecommendcustomerWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getuserGetwalletWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthAccounttransferWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthGetincomelistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthGettransferlistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthgetdebitcardinfoWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthAdddebitcardWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthGetsharinglistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthShareactivityWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getwealthgetrankinglistWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getShopInformationWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getChangeUserInfoWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getUpdataVersionWithStatus(bool /*status*/, const Answer& /*result*/) {}
    virtual void getAlreadyBuildingsWithStatus(bool /*status*/, const Answer& /*result*/) {}
};

}  // namespace api
