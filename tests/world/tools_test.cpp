/*
 * Checks the helpers of the content tools: the forms of names and paths, the resampling of height
 * and hole grids, reading and writing files, and the export of placed templates as a table. The
 * tests of names and grids work on plain values, while the other two need the engine fixture for
 * its folder, its error log or its scene objects.
 */
#include "engine/base/files.h"
#include "engine/device/device.h"
#include "engine/graphics/terrain_data.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"
#include "world/tilescene/serialize_helper.h"

namespace qx {
namespace {

using Tools = EngineTest;

TEST(ToolNames, TakeTheFormsOfTilesAndTheirTables) {
  const struct {
    const char* from;
    std::string to;
  } names[] = {{"Terrain__3, 5", "Terrain3__5"}, {"Terrain_3_5", "Terrain_3_5"}};
  for (const auto& [from, to] : names) EXPECT_EQ(SerializeHelper::SerializedTerrainName(from), to);
  const struct {
    const char* from;
    std::string to;
  } paths[] = {{"Assets/World/Models/Hut.glb", "World/Models/Hut"},
               {"Scenes\\Outpost\\Tent.template.json", "Scenes/Outpost/Tent.template"},
               {"World/v1.2/Sea", "World/v1.2/Sea"}};
  // A leading "Assets/" and the last extension go, and backslashes turn into slashes. The dot in
  // "v1.2" stays, since it belongs to a folder and not to the file's name.
  for (const auto& [from, to] : paths) EXPECT_EQ(GameSerializerHelper::GetAssetPath(from), to);
  EXPECT_EQ(TerrainToolSerialize::GetCurSceneName("Island#3"), "Island");
}

TEST(ToolGrids, ResizeByTheNearestSample) {
  // Three by three, each sample its index.
  const TerrainData data(3, {10, 1, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {true, false, false, true});
  // A size of -1 keeps the grid as it is.
  EXPECT_EQ(TerrainToolSerialize::ResizeTerrainHeight(data, -1), data.Heights());
  // Two samples a side fall on the corners of the grid, which hold the indices 0, 2, 6 and 8.
  EXPECT_EQ(TerrainToolSerialize::ResizeTerrainHeight(data, 2), (std::vector<float>{0, 2, 6, 8}));
  EXPECT_EQ(TerrainToolSerialize::ResizeTerrainHeight(data, 5).size(), 25u);
  // Holes belong to the squares between samples, so three samples a side have two flags a side.
  // Stretched to three, rows and columns 0 and 1 both repeat source 0, and 2 takes source 1.
  EXPECT_EQ(TerrainToolSerialize::ResizeTerrainHoles(data, 3),
            (std::vector<bool>{true, true, false, true, true, false, false, false, true}));
  const Ref<TerrainData> copy = TerrainToolSerialize::InstanceTerrainData(data, 5);
  EXPECT_EQ(copy->Resolution(), 5);
  EXPECT_EQ(copy->Size(), data.Size());
  EXPECT_TRUE(copy->IsHole(0, 0));
}

TEST_F(Tools, FileHelpersLogWhatGoesWrong) {
  const Path file = folder_ / "made" / "here.bin";
  SerializeHelper::SaveByteToFile(file, Bytes{1, 2, 3});
  EXPECT_EQ(SerializeHelper::GetByteFromFile(file), (Bytes{1, 2, 3}));
  EXPECT_TRUE(SerializeHelper::CheckFolderExsit(folder_ / "made"));
  // A missing file gives no value and logs nothing: the only error expected below is that of the
  // write.
  EXPECT_EQ(SerializeHelper::GetByteFromFile(folder_ / "none"), std::nullopt);
  // The path runs through here.bin, which is a file, so no folder can be made there.
  SerializeHelper::SaveStringToFile(file / "below a file", "text");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("below a file")));
}

TEST_F(Tools, TemplatePlacesAreExportedAsATable) {
  SceneObject& group = SceneObject::Create("Camp");
  SceneObject& tent = SceneObject::Create("Tent, big", group);
  SceneObject::Create("Tent_LOD0", tent);
  tent.SetLocalPosition({1.5f, 0, -2});
  tent.SetLocalEulerAngles({0, 90, 0});
  SceneObject::Create("Crates", group);
  ExportTemplateInfo& info = group.AddComponent<ExportTemplateInfo>();
  info.Export();
  // Each child of the group gives a row, with its own child's name in the LOD column, or nothing
  // there. The comma in the tent's name becomes a full-width one, as a plain comma would split the
  // column.
  EXPECT_EQ(ReadTextFile(info.OutPath + "Camp.csv"),
            "\xEF\xBB\xBFTemplate,LOD,Pos_X,Pos_Y,Pos_Z,Rot_X,Rot_Y,Rot_Z,\r\n"
            "Tent， big,Tent_LOD0,1.5,0,-2,0,90,0,\r\n"
            "Crates,,0,0,0,0,0,0,\r\n");
}

}  // namespace
}  // namespace qx
