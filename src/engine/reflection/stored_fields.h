#pragma once

#include "engine/base/json.h"
#include "engine/reflection/value_type.h"

// Loading, saving and copying of the fields that QX_TYPE declares.
namespace qx {

// Turns the texts by which a file refers to other things into those things. Both throw if there is none.
class FieldResolver {
 public:
  virtual ~FieldResolver() = default;
  virtual AnyRef ResolveAsset(const std::string& path, const TypeInfo& type);
  virtual AnyRef ResolveObject(const std::string& path, const TypeInfo& type);
};

// Visits the stored fields of `object`, those of its bases first.
void ForEachField(const TypeInfo& type, void* object, FunctionRef<void(const Field&, AnyValue)> visit);

// Fields that `json` does not mention keep their values. An unknown member other than "type", or a value of
// the wrong form, throws an error that names the field.
void LoadFields(const TypeInfo& type, void* object, const Json& json, FieldResolver& resolver);
void LoadValue(AnyValue value, const Json& json, FieldResolver& resolver);

// A new shared object of the declared type that `json`'s "type" names, or of `expected` if it names none.
AnyRef LoadShared(const TypeInfo& expected, const Json& json, FieldResolver& resolver);

// The form that loading reads. `name_reference` gives the text for a handle or an asset; without it they are
// null.
using ReferenceNamer = std::string (*)(const AnyRef&);
Json SaveFields(const TypeInfo& type, void* object, ReferenceNamer name_reference = nullptr);
Json SaveValue(AnyValue value, ReferenceNamer name_reference = nullptr);

template <class T>
Json SaveFields(const T& object) {
  return SaveFields(TypeOf<T>(), const_cast<T*>(&object));
}

// Copies deeply: shared records are duplicated, assets are not, and every handle passes through `remap`.
void CopyFields(const TypeInfo& type, void* to, void* from, FunctionRef<AnyRef(const AnyRef&)> remap);

}  // namespace qx
