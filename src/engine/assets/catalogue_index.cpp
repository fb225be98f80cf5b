/*
 * Reads the catalogue's index from JSON and writes it back, by the fields declared here. The
 * `paths` map is not among them: Parse derives it from `files`.
 */
#include "engine/assets/catalogue_index.h"

#include "engine/reflection/declare.h"
#include "engine/reflection/stored_fields.h"

namespace qx {

QX_TYPE(CatalogueIndex::Entry) {
  using Entry = CatalogueIndex::Entry;
  type.Field("address", &Entry::address).Field("bundle", &Entry::bundle).Field("labels", &Entry::labels);
}

QX_TYPE(CatalogueIndex) {
  type.Field("files", &CatalogueIndex::files).Field("needs", &CatalogueIndex::needs);
}

CatalogueIndex CatalogueIndex::Parse(std::string_view text) {
  CatalogueIndex index;
  FieldResolver nothing;
  LoadValue(ValueOf(index), Json::Parse(text), nothing);
  for (const auto& [path, entry] : index.files) {
    // If a.png and then a.template.json share an address, the list becomes a.template.json, a.png;
    // of two templates, the one visited later leads.
    std::vector<std::string>& sharing = index.paths[entry.address];
    // A template that is named as a model is there to dress that model up.
    sharing.insert(path.ends_with(".template.json") ? sharing.begin() : sharing.end(), path);
  }
  return index;
}

std::string CatalogueIndex::ToText() const { return SaveFields(*this).Dump(1); }

std::string_view WithoutExtension(std::string_view path) {
  // "a.b/c.d.json" gives "a.b/c", as the search starts after the last slash. Without a slash, npos
  // + 1 wraps to 0; without a dot, the whole path is returned.
  return path.substr(0, path.find('.', path.rfind('/') + 1));
}

}  // namespace qx
