#pragma once

namespace qx {

// A class whose stored fields are private says `friend Declaration<Itself>;`.
template <class T>
struct Declaration;

}  // namespace qx
