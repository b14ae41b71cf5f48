#pragma once

#include "support/PictureAddress.h"

namespace property {

// Property screens read the server's pictures through the app's one picture-address helper.
using support::pictureAddress;

}  // namespace property
