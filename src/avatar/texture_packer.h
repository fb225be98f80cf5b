#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace qx {

class Texture;

// One texture to place in an atlas, with how far it may shrink to make room.
class PackerInfo {
 public:
  PackerInfo() = default;
  PackerInfo(const Texture& texture, int weight);
  PackerInfo(int width, int height, int weight);
  static PackerInfo GetPackerInfoFromTexture(const Texture& _rTex, int _iWeight) { return {_rTex, _iWeight}; }

  void Reset();
  // Clamps a texture wider than a cell to the cell, square. Past the first iteration, a weight below 100 lets
  // its area shrink by up to 100 / weight, a factor of four more each iteration.
  void Compress(int _iIterator, int _iMaxCellSize);
  // Shrinks them all, iteration by iteration, until their areas fit or ten passes are over.
  static void FitPackerInfos(std::vector<PackerInfo>& _lrInfos, int _iFinalFitArea, int _iMaxCellSize);

  // Infos of one texture have one hash code; infos made from a size have 0, and are never the same texture.
  int GetHashCode() const { return m_iHashCode; }
  int Width() const { return m_iWidth; }
  int Height() const { return m_iHeight; }
  int Area() const { return m_iArea; }
  int Weight() const { return m_iWeight; }
  int CompressedArea() const { return m_iCompressedArea; }

  int m_iWidth = 0, m_iHeight = 0;
  int m_iWeight = 100;  // 100 never shrinks.
  int m_iArea = 0, m_iCompressedArea = 0;
  int m_iHashCode = 0;
  std::string m_sName;
};

// Which edges of the atlas a node touches. Top is the side of smaller y.
enum AtlasBorderType : uint32_t {
  kTouchesNone = 0,
  kTouchesLeft = 1,
  kTouchesRight = 2,
  kTouchesTop = 4,
  kTouchesBottom = 8,
  kTouchesAll = 15,
};

// A node of the binary tree that cuts the atlas into the rectangles of the textures. Nodes are pooled.
class TexturePackerNode {
 public:
  // The leaf that took a texture of this size, or null if there is no room. Padding may be dropped where the
  // node touches the atlas's right or bottom edge.
  TexturePackerNode* Insert(float width, float height, float rightPadding, float bottomPadding,
                            bool use4PixelBoundaries, bool scaleToFit);
  // Gives the children back to the pool.
  void Reset();
  static Rect MinMaxRect(float minx, float miny, float maxx, float maxy) {
    return {minx, miny, maxx - minx, maxy - miny};
  }

  std::shared_ptr<TexturePackerNode> child[2];
  Rect rect;  // In atlas pixels.
  bool taken = false;
  uint32_t borderType = kTouchesNone;
};

class TexturePacker {
 public:
  struct TextureSize {
    unsigned Width = 1, Height = 1;
  };
  enum class SortMode { kArea, kWidth, kHeight, kSortModeCount };
  // Orders indexes of sizes, smallest first.
  struct IndexSorter {
    IndexSorter(SortMode sortMode, const std::vector<TextureSize>& sizes)
        : m_eSortMode(sortMode), m_lrSize(sizes) {}
    int Sort(int a, int b) const;

    SortMode m_eSortMode;
    const std::vector<TextureSize>& m_lrSize;
  };

  static void Init() {}
  // Places each texture, shrinking all of them if need be, and appends one rectangle in atlas coordinates
  // from 0 to 1 for each of the first `textureCount`: entries of one texture share one, and a missing entry
  // (null) gets an empty one. The width is at most 2560. False if they do not fit, and then nothing is
  // appended.
  static bool PackTextureAtlasSimple(int atlasMaximumWidth, int atlasMaximumHeight, int textureCount,
                                     const std::vector<const PackerInfo*>& textures,
                                     std::vector<Rect>& outRects, int padding);
  // The same for distinct textures, overwriting the first `textureCount` rectangles.
  static bool PackTextureAtlas(int atlasMaximumWidth, int atlasMaximumHeight, int textureCount,
                               const std::vector<PackerInfo>& textures, std::vector<Rect>& outRects,
                               int padding);
  static unsigned NextPowerOfTwo(unsigned v);

  // The work lists of the last call.
  static inline std::vector<int> remap;
  static inline std::vector<PackerInfo> uniqueTextures;
  static inline std::vector<Rect> uniqueRects;
};

}  // namespace qx
