/*
 * Turns a JSON description into a tree of scene objects in two passes. Describe walks it from the
 * root down, makes or copies objects, sets their own values and notes each component with its
 * JSON. Build then loads the fields of the noted components, with the builder itself resolving
 * references to objects and passing those to assets on. The JSON must stay in place until Build
 * returns, since the notes point into it.
 */
#include "engine/assets/template_loader.h"

#include "engine/assets/load_steps.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Template, Asset) {}
QX_TYPE(SceneAsset, Template) {}

namespace {

// Makes all objects and components first and loads fields afterwards, since a field may refer to any of them.
class TreeBuilder final : public FieldResolver {
 public:
  explicit TreeBuilder(FieldResolver& assets) : assets_(assets) {}

  std::unique_ptr<SceneObject> Build(const Json& json) {
    const Json& base = json["template"];
    std::unique_ptr<SceneObject> root =
        base.IsNull() ? SceneObject::CreateDormant("") : SourceOf(base)->Root().CloneDormant();
    root_ = root.get();
    // The first pass takes the first half of this load's share and the second the rest; with four
    // components, each step of the second is an eighth of the whole.
    LoadSteps passes(2);
    passes.Next();
    Describe(*root, json);
    passes.Next();
    LoadSteps components(unloaded_.size());
    for (const auto& [component, fields] : unloaded_) {
      components.Next();
      // dynamic_cast to void* gives the start of the most derived object, not of its Component
      // part.
      At(component->Object(),
         [&] { LoadFields(component->Type(), dynamic_cast<void*>(component), *fields, *this); });
    }
    return root;
  }

  AnyRef ResolveAsset(const std::string& path, const TypeInfo& type) override {
    return assets_.ResolveAsset(path, type);
  }

  // References in fields start at the root of the tree being built, with "." for the root itself.
  // A wanted type other than SceneObject is looked up among the components of the object found.
  AnyRef ResolveObject(const std::string& path, const TypeInfo& type) override {
    const Handle<SceneObject> object = root_->Find(path == "." ? "" : path);
    if (!object) throw Error("there is no object at \"{}\"", path);
    if (&type == &TypeOf<SceneObject>()) return AnyRef::To(object.Get());
    const Handle<Component> component = object->GetComponent(type);
    if (!component) throw Error("\"{}\" has no {}", path, type.name);
    return AnyRef::To(component.Get());
  }

 private:
  Ref<Template> SourceOf(const Json& path) {
    return ResolveAsset(path.AsString(), TypeOf<Template>()).Share<Template>();
  }

  template <class T>
  T Read(const Json& json) {
    T value{};
    LoadValue(ValueOf(value), json, *this);
    return value;
  }

  static void At(const SceneObject& object, FunctionRef<void()> step) {
    try {
      step();
    } catch (const Error& error) {
      throw Error("at \"{}\": {}", object.FullPath(), error.what());
    }
  }

  void Describe(SceneObject& object, const Json& json) {
    // Covers only the object's own keys. The recursion below stays outside, so an error in a child
    // names the child and is not wrapped again by each parent.
    At(object, [&] {
      for (const auto& [key, value] : json.Members()) Apply(object, key, value);
    });
    // Changes come before the children below are made, so their paths reach what the template
    // brought. Unlike references in fields, they start at this object, not at the root.
    for (const auto& [path, change] : json["changes"].Members())
      Describe(*ResolveObject(path, object), change);
    LoadSteps children(json["children"].Items().size());
    for (const Json& child : json["children"].Items()) {
      children.Next();
      const Json& base = child["template"];
      Describe(base.IsNull() ? SceneObject::Create("", object) : CopyOf(*SourceOf(base), object), child);
    }
  }

  static Handle<SceneObject> ResolveObject(const std::string& path, const SceneObject& from) {
    if (const Handle<SceneObject> object = from.Find(path)) return object;
    throw Error("\"{}\" has nothing to change at \"{}\"", from.FullPath(), path);
  }

  static SceneObject& CopyOf(const Template& source, SceneObject& parent) {
    SceneObject& copy = source.Instantiate(parent);
    copy.SetName(source.Root().Name());
    return copy;
  }

  void Apply(SceneObject& object, const std::string& key, const Json& value) {
    if (key == "name") return object.SetName(value.AsString());
    if (key == "tag") return object.SetTag(value.AsString());
    if (key == "layer") return object.SetLayer(value.AsInt());
    if (key == "active") return object.SetActive(value.AsBool());
    if (key == "position") return object.SetLocalPosition(Read<Vector3>(value));
    if (key == "rotation") return object.SetLocalRotation(Read<Quaternion>(value));
    if (key == "scale") return object.SetLocalScale(Read<Vector3>(value));
    if (key == "components") return AddComponents(object, value.Items());
    // Build and Describe deal with these three; any other key fails the load, so a misspelt one
    // does not go unnoticed.
    if (key != "template" && key != "changes" && key != "children") throw Error("unknown key \"{}\"", key);
  }

  void AddComponents(SceneObject& object, const Json::Array& components) {
    // An entry changes the component of its type that came with the object's template, if there is one.
    std::vector<Handle<Component>> inherited = object.GetComponents<Component>();
    for (const Json& fields : components) {
      const TypeInfo* type = TypeInfo::Named(fields["type"].AsString());
      if (!type) throw Error("unknown component \"{}\"", fields["type"].AsString());
      const auto same =
          std::find_if(inherited.begin(), inherited.end(), [&](auto& c) { return c && &c->Type() == type; });
      // Taking the match out of the list lets it serve once: with one inherited component of a
      // type and two entries for it, the first entry changes that one and the second adds another.
      unloaded_.emplace_back(
          same == inherited.end() ? &object.AddComponent(*type) : std::exchange(*same, nullptr).Get(),
          &fields);
    }
  }

  FieldResolver& assets_;
  SceneObject* root_ = nullptr;
  std::vector<std::pair<Component*, const Json*>> unloaded_;
};

}  // namespace

std::unique_ptr<SceneObject> BuildTree(const Json& json, FieldResolver& assets) {
  return TreeBuilder(assets).Build(json);
}

}  // namespace qx
