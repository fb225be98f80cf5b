#pragma once

#include "protocol/message.h"

namespace qx {

// Stores `value` in a message's field or array element. Numbers, booleans and texts convert to each other,
// with halves rounded to even; records and arrays must be of the very class. Otherwise it throws an
// "overflow", "format" or "invalid cast" error, and changes nothing.
void StoreConverted(const MessageValue& value, AnyValue into);

}  // namespace qx
