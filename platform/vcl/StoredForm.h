// Reading a form's stored definition: the platform's binary stored-form layout, as the resource
// "TFORM1" holds it.
#pragma once

#include <cstddef>

#include "FormDefinition.h"

namespace vcl {

// Reads a binary form stream: the signature "TPF0", the class and object names, each property as a
// name and a typed value up to an empty name, then the (empty) list of child components. Properties
// the stream leaves out keep their defaults. Throws Exception naming the fault when the stream is
// malformed: no signature, cut short, an unknown value type, a property the form does not have, a
// value of the wrong type for its property, an identifier the property does not know, a child.
TFormDefinition ReadFormDefinition(const void* bytes, std::size_t size);

}  // namespace vcl
