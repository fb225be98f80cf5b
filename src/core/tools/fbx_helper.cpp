/*
 * Normalises a text FBX file line by line, replacing the lines that vary between exports and
 * collecting the result in memory. The file is written back once the whole text has passed the
 * check on the number of meshes.
 */
#include "core/tools/fbx_helper.h"

#include <sstream>

#include "engine/base/error.h"
#include "engine/base/text.h"

namespace qx {

void FbxHelper::PostprocessFBX(const Path& path) {
  constexpr const char* kTimeStampKeys[] = {
      "Year:", "Month:", "Day:", "Hour:", "Minute:", "Second:", "Millisecond:"};
  // Connection lines refer to nodes by id, so the node lines and the connections below must use
  // the same constants.
  constexpr uint64_t kDocument = 2987035703584, kGeometry = 2982078411424, kModel = 2987733727584;

  std::istringstream source(ReadTextFile(path));
  std::string text;
  int geometries = 0, models = 0, connections = 0;
  for (std::string line; std::getline(source, line);) {
    const auto has = [&](std::string_view part) { return Contains(line, part); };
    // getline removes just the line feed, so files with Windows line ends would keep a carriage
    // return.
    if (line.ends_with('\r')) line.pop_back();
    if (std::ranges::any_of(kTimeStampKeys, has)) continue;
    if (has("Document:") && has("Scene")) {
      line = fmt::format("\tDocument: {}, \"Scene\", \"Scene\" {{", kDocument);
    } else if (has("Geometry:") && has("Mesh") && has(",")) {
      ++geometries;
      line = fmt::format("\tGeometry: {}, \"Geometry::Scene\", \"Mesh\" {{", kGeometry);
    } else if (has("Model:") && has("Mesh") && has(",")) {
      ++models;
      // The second field between commas is the model's name, which is kept.
      line = fmt::format("\tModel: {}, {}, \"Mesh\" {{", kModel, Split(line, ',')[1]);
    } else if (has("C: \"OO\",")) {
      // The first connection hangs the model under id 0, the scene root; those after it attach the
      // geometry to the model.
      const bool is_first = connections++ == 0;
      line = fmt::format("\tC: \"OO\",{},{}", is_first ? kModel : kGeometry, is_first ? 0 : kModel);
    }
    text += line + "\n";
  }
  // Two meshes would have ended up sharing one id.
  if (geometries > 1 || models > 1) throw Error("{} holds more than one mesh", path.string());
  WriteFile(path, text);
}

}  // namespace qx
