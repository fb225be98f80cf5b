/*
 * Moves the fields of described objects between memory and JSON, and from one object to another.
 * Each walk recurses over ValueType descriptions: LoadFields finds the field for a JSON member and
 * hands it to LoadValue, which returns to LoadFields for a record; SaveFields with SaveValue and
 * CopyFields with CopyValue work in the same way. References need help from the caller: a
 * FieldResolver when loading, a ReferenceNamer when saving, a remap function when copying. Loading
 * writes straight into the target, so an error midway leaves what was read before it in place.
 */
#include "engine/reflection/stored_fields.h"

#include "engine/base/text.h"

namespace qx {
namespace {

using detail::At;
using Remap = FunctionRef<AnyRef(const AnyRef&)>;

int64_t IntegerFrom(const Json& json, const ValueType& type) {
  if (!json.IsString()) return json.AsInt64();
  // Among the integer kinds only enumerations set `type`. SaveValue writes them as numbers, so
  // both a name and a number must load.
  if (type.type) {
    for (const auto& [name, number] : type.type().enumerators) {
      if (name == json.AsString()) return number;
    }
  }
  if (const auto number = ParseNumber<int64_t>(json.AsString())) return *number;  // The key of a map.
  throw Error("\"{}\" is no {}", json.AsString(), type.type ? type.type().name : "number");
}

// JSON has no infinity, so it is written as a text.
double RealFrom(const Json& json) {
  const auto number = json.IsString() ? ParseNumber<double>(json.AsString()) : std::nullopt;
  return number ? *number : json.AsDouble();
}

template <class Real>
Json RealTo(Real number) {
  // NaN is not finite either, so it also becomes a text.
  return std::isfinite(number) ? Json(number) : Json(FloatText(number));
}

void LoadCoordinates(AnyValue value, const Json& json) {
  const ValueKind kind = value.type->kind;
  const Json::Array& items = json.Items();
  // Three numbers are Euler angles, four are x, y, z, w. This must precede the count check, which
  // would demand four.
  if (kind == ValueKind::Quaternion && items.size() == 3) {
    At<Quaternion>(value.address) = Euler(items[0].AsFloat(), items[1].AsFloat(), items[2].AsFloat());
    return;
  }
  const size_t count = kind == ValueKind::Color && items.size() == 3 ? 3 : CoordinateNames(kind).size();
  if (items.size() != count) throw Error("expected {} numbers but found {}", count, items.size());
  if (HasIntegerCoordinates(kind)) {
    for (size_t i = 0; i < count; ++i) {
      // Goes through StoreInteger for its range check. Coordinates before a failing one are
      // already written.
      if (!StoreInteger(ValueKind::Int32, static_cast<int*>(value.address) + i, items[i].AsInt64()))
        throw Error("{} is out of range", items[i].Dump());
    }
    return;
  }
  // Covers a colour given as three numbers; with four, the loop overwrites it.
  if (kind == ValueKind::Color) At<Color>(value.address).a = 1;
  for (size_t i = 0; i < count; ++i) static_cast<float*>(value.address)[i] = items[i].AsFloat();
}

void LoadList(AnyValue list, std::span<const Json> items, FieldResolver& resolver) {
  const ValueType& type = *list.type;
  if (type.resize) {
    // Emptying first makes every element anew. Otherwise old records would survive the resize and
    // keep their values for fields that the JSON leaves out.
    type.resize(list.address, 0);
    type.resize(list.address, items.size());
  }
  // Can only fail for a fixed array, since a resized list has just the right size. An array given
  // fewer items keeps its remaining elements.
  if (items.size() > type.size(list.address))
    throw Error("expected at most {} items", type.size(list.address));
  for (size_t i = 0; i < items.size(); ++i)
    LoadValue({type.element, type.at(list.address, i)}, items[i], resolver);
}

void LoadMap(AnyValue map, const Json& json, FieldResolver& resolver) {
  const ValueType& type = *map.type;
  // One key object serves all entries, loaded afresh for each. Make throws for a key type without
  // a default value, and does so before the map is cleared.
  const std::shared_ptr<void> key = type.key->Make();
  type.clear(map.address);
  for (const auto& [name, item] : json.Members()) {
    LoadValue({type.key, key.get()}, name, resolver);
    // Names that give the same key, such as an enumerator and its number, share one item, and the
    // later one is loaded over the earlier.
    LoadValue({type.element, type.lookup(map.address, key.get(), ValueType::Lookup::Insert)}, item, resolver);
  }
}

// A handle is always looked up by its text. An asset is looked up if it is a text; otherwise it is
// built in place from its fields, as a shared record is.
AnyRef LoadReference(const ValueType& type, const Json& json, FieldResolver& resolver) {
  if (json.IsNull()) return {};
  if (type.kind == ValueKind::Handle) return resolver.ResolveObject(json.AsString(), type.type());
  if (type.kind == ValueKind::Asset && json.IsString())
    return resolver.ResolveAsset(json.AsString(), type.type());
  return LoadShared(type.type(), json, resolver);
}

AnyRef MakeShared(const TypeInfo& type) {
  if (!type.share) throw Error("a {} cannot be made here", type.name);
  void* object = type.create();
  return {object, &type, type.share(object)};
}

void CopyValue(const ValueType& type, void* to, void* from, Remap remap) {
  switch (type.kind) {
    case ValueKind::Handle:
      return type.set(to, remap(type.get(from)));
    case ValueKind::Record:
      // Assignment carries over state that is not declared as a field. It must come first, because
      // CopyFields then replaces the handles and shared records that it copied as they were.
      if (type.assign) type.assign(to, from);
      return CopyFields(type.type(), to, from, remap);
    case ValueKind::Shared: {
      const AnyRef source = type.get(from);
      // The copy takes the source's actual type, not the declared one. Each reference gets its own
      // copy, so two fields that share a record end up with two records.
      const AnyRef copy = source ? MakeShared(*source.type) : AnyRef();
      if (source) CopyFields(*source.type, copy.address, source.address, remap);
      return type.set(to, copy);
    }
    case ValueKind::Optional:
    case ValueKind::List:
      if (type.assign) type.assign(to, from);
      // Kinds before Optional in the enumeration hold no references, so the assignment has done
      // everything.
      if (type.element->kind < ValueKind::Optional) return;
      // Where assignment has not already sized the target, `at` needs the elements to exist.
      if (!type.assign && type.resize) type.resize(to, type.size(from));
      for (size_t i = 0; i < type.size(from); ++i)
        CopyValue(*type.element, type.at(to, i), type.at(from, i), remap);
      return;
    case ValueKind::Map:
      // `to` and `from` must be different maps, or this would empty the source. Keys are taken
      // over as they are; only items are copied deeply.
      type.clear(to);
      return type.for_each(from, [&](void* key, void* item) {
        CopyValue(*type.element, type.lookup(to, key, ValueType::Lookup::Insert), item, remap);
      });
    default:
      return type.assign(to, from);
  }
}

}  // namespace

// Both defaults refuse, so a subclass overrides only the kinds of reference that it can find.
AnyRef FieldResolver::ResolveAsset(const std::string& path, const TypeInfo&) {
  throw Error("the asset \"{}\" cannot be reached from here", path);
}

AnyRef FieldResolver::ResolveObject(const std::string& path, const TypeInfo&) {
  throw Error("the object \"{}\" cannot be reached from here", path);
}

void ForEachField(const TypeInfo& type, void* object, FunctionRef<void(const Field&, AnyValue)> visit) {
  // A field's offset counts from the class that declares it, and a base may start elsewhere in the
  // object, hence the upcast.
  for (const TypeInfo::Base& base : type.bases) ForEachField(*base.type, base.upcast(object), visit);
  for (const Field& field : type.fields) visit(field, {field.type, field.In(object)});
}

void LoadFields(const TypeInfo& type, void* object, const Json& json, FieldResolver& resolver) {
  for (const auto& [name, member] : json.Members()) {
    AnyValue target;
    ForEachField(type, object, [&](const Field& field, AnyValue value) {
      // The last match wins. As bases are visited first, a derived field hides a base's field of
      // the same name.
      if (field.name == name) target = value;
    });
    // LoadShared has already used this member. A field that is itself called "type" is found above
    // and loaded like any other.
    if (!target.type && name == "type") continue;
    if (!target.type) throw Error("{} has no field \"{}\"", type.name, name);
    try {
      LoadValue(target, member, resolver);
    } catch (const Error& error) {
      // Nested records each add their part, giving a path such as "Door.hinge: Hinge.angle: 300 is
      // out of range".
      throw Error("{}.{}: {}", type.name, name, error.what());
    }
  }
}

void LoadValue(AnyValue value, const Json& json, FieldResolver& resolver) {
  const auto& [type, address] = value;
  if (IsInteger(type->kind)) {
    if (!StoreInteger(type->kind, address, IntegerFrom(json, *type)))
      throw Error("{} is out of range", json.Dump());
    return;
  }
  if (!CoordinateNames(type->kind).empty()) return LoadCoordinates(value, json);
  // clang-format off
  switch (type->kind) {
    case ValueKind::Bool: At<bool>(address) = json.AsBool(); return;
    case ValueKind::Float: At<float>(address) = static_cast<float>(RealFrom(json)); return;
    case ValueKind::Double: At<double>(address) = RealFrom(json); return;
    case ValueKind::Text: At<std::string>(address) = json.AsString(); return;
    case ValueKind::Bytes: At<Bytes>(address) = FromHex(json.AsString()); return;
    // Treats the value as a list of no items or one. A null therefore always empties the optional,
    // even if its element could itself be null.
    case ValueKind::Optional: return LoadList(value, {&json, json.IsNull() ? 0u : 1u}, resolver);
    case ValueKind::List: return LoadList(value, json.Items(), resolver);
    case ValueKind::Map: return LoadMap(value, json, resolver);
    case ValueKind::Record: return LoadFields(type->type(), address, json, resolver);
    case ValueKind::Handle: case ValueKind::Shared: case ValueKind::Asset:
      return type->set(address, LoadReference(*type, json, resolver));
    default: throw Error("the field cannot be loaded");
  }
  // clang-format on
}

AnyRef LoadShared(const TypeInfo& expected, const Json& json, FieldResolver& resolver) {
  const Json& name = json["type"];
  const TypeInfo* type = name.IsString() ? TypeInfo::Named(name.AsString()) : &expected;
  if (!type) throw Error("unknown type \"{}\"", name.AsString());
  // Checked before anything is made, because the caller will store the object as an `expected`.
  if (!type->IsA(expected)) throw Error("expected {} but found {}", expected.name, type->name);
  AnyRef object = MakeShared(*type);
  LoadFields(*type, object.address, json, resolver);
  return object;
}

Json SaveFields(const TypeInfo& type, void* object, ReferenceNamer name_reference) {
  Json json = Json::Object();
  ForEachField(type, object, [&](const Field& field, AnyValue value) {
    json.Set(field.name, SaveValue(value, name_reference));
  });
  return json;
}

Json SaveValue(AnyValue value, ReferenceNamer name_reference) {
  const ValueType& type = *value.type;
  void* address = value.address;
  const auto element = [&](void* item) { return SaveValue({type.element, item}, name_reference); };
  // An unsigned 64-bit value above the signed range is written as a negative number, which loads
  // back to the same bits.
  if (IsInteger(type.kind)) return LoadInteger(type.kind, address);
  if (const size_t count = CoordinateNames(type.kind).size()) {
    if (HasIntegerCoordinates(type.kind)) {
      Json::Array items;
      for (size_t i = 0; i < count; ++i)
        items.emplace_back(static_cast<int64_t>(static_cast<int*>(address)[i]));
      return items;
    }
    return Json::Array(static_cast<float*>(address), static_cast<float*>(address) + count);
  }

  Json json;
  // clang-format off
  switch (type.kind) {
    case ValueKind::Bool: return At<bool>(address);
    case ValueKind::Float: return RealTo(At<float>(address));
    case ValueKind::Double: return RealTo(At<double>(address));
    case ValueKind::Text: return At<std::string>(address);
    case ValueKind::Bytes: return ToHex(At<Bytes>(address));
    case ValueKind::Optional: return type.size(address) ? element(type.at(address, 0)) : json;
    case ValueKind::Record: return SaveFields(type.type(), address, name_reference);
    // clang-format on
    case ValueKind::List:
      json = Json::Array();
      for (size_t i = 0; i < type.size(address); ++i) json.Append(element(type.at(address, i)));
      return json;
    case ValueKind::Map:
      json = Json::Object();
      type.for_each(address, [&](void* key, void* item) {
        // JSON member names are texts, so the key 7 is written as "7", which IntegerFrom parses
        // again.
        const Json name = SaveValue({type.key, key});
        json.Set(name.IsString() ? name.AsString() : name.Dump(), element(item));
      });
      return json;
    case ValueKind::Shared:
      if (const AnyRef record = type.get(address)) {
        json = SaveFields(*record.type, record.address, name_reference);
        // Written only if the type differs from the declared one, which LoadShared assumes when
        // there is no name.
        if (record.type != &type.type()) json.Set("type", record.type->name);
      }
      return json;
    case ValueKind::Handle:
    case ValueKind::Asset:
      if (const AnyRef target = type.get(address); target && name_reference) json = name_reference(target);
      return json;
    default:
      return json;
  }
}

void CopyFields(const TypeInfo& type, void* to, void* from, Remap remap) {
  // Both objects must be of `type`, as they are walked side by side with the same upcasts and
  // offsets.
  for (const TypeInfo::Base& base : type.bases)
    CopyFields(*base.type, base.upcast(to), base.upcast(from), remap);
  for (const Field& field : type.fields) CopyValue(*field.type, field.In(to), field.In(from), remap);
}

}  // namespace qx
