/*
 * Packs textures into one atlas by cutting its area into a binary tree of rectangles.
 * PackTextureAtlasSimple merges repeated textures and calls PackTextureAtlas, which sorts the
 * sizes and inserts them one by one into a pooled tree; when no sort order fits, it shrinks the
 * sizes and starts again. FitPackerInfos is a separate step that shrinks by weight towards a total
 * area and places nothing. The work lists are static, so packing calls must not overlap.
 */
#include "avatar/texture_packer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/graphics/texture.h"

namespace qx {

PackerInfo::PackerInfo(const Texture& texture, int weight)
    : PackerInfo(texture.Width(), texture.Height(), weight) {
  m_iHashCode = static_cast<int>(std::hash<const void*>()(&texture));
  if (m_iHashCode == 0) m_iHashCode = 1;  // 0 stands for no texture.
  m_sName = texture.Name();
}

PackerInfo::PackerInfo(int width, int height, int weight)
    : m_iWidth(width),
      m_iHeight(height),
      m_iWeight(weight),
      m_iArea(width * height),
      m_iCompressedArea(m_iArea) {}

void PackerInfo::Reset() {
  m_iWidth = m_iHeight = m_iArea = m_iCompressedArea = 0;
  m_iWeight = 100;
}

void PackerInfo::Compress(int _iIterator, int _iMaxCellSize) {
  if (m_iWidth > _iMaxCellSize) {
    m_iWidth = m_iHeight = _iMaxCellSize;
    m_iArea = m_iCompressedArea = _iMaxCellSize * _iMaxCellSize;
  }
  if (_iIterator <= 0 || m_iWeight == 100) return;
  // A weight outside 1..100 would divide by nothing: it shrinks as far as 1 and not at all as 100.
  const int weight = std::clamp(m_iWeight, 1, 100);
  // The divisor is 4 to the power of the iteration, up to 100 / weight: weight 10 gives 4, then
  // 10. Each pass divides the whole m_iArea and not the last result, so 256 by 256 goes to 16384
  // pixels and then 6553, with sides of 128 and 80. The shift stops at 30 bits, as a larger power
  // of four would overflow an int.
  const int divisor = std::min(100 / weight, _iIterator >= 15 ? 1 << 30 : 1 << (2 * _iIterator));
  m_iCompressedArea = std::max(m_iArea / divisor, 1);
  // The result is square whatever the shape was. Weights from 51 to 99 have a divisor of 1, which
  // turns 200 by 50 into 100 by 100.
  m_iWidth = m_iHeight = static_cast<int>(std::sqrt(static_cast<double>(m_iCompressedArea)));
}

void PackerInfo::FitPackerInfos(std::vector<PackerInfo>& _lrInfos, int _iFinalFitArea, int _iMaxCellSize) {
  // The first pass only clamps, so no weight counts if that is enough. From the fifth pass on the
  // divisors are at their limits, as 4 to the 4th is 256 and 100 / weight is at most 100. If the
  // areas still do not fit, the last sizes stand and the caller is not told.
  for (int iteration = 0; iteration < 10; ++iteration) {
    int64_t area = 0;
    for (PackerInfo& info : _lrInfos) {
      info.Compress(iteration, _iMaxCellSize);
      area += info.m_iCompressedArea;
    }
    if (area <= _iFinalFitArea) return;
  }
}

TexturePackerNode* TexturePackerNode::Insert(float width, float height, float rightPadding,
                                             float bottomPadding, bool use4PixelBoundaries, bool scaleToFit) {
  if (child[0]) {
    if (TexturePackerNode* leaf =
            child[0]->Insert(width, height, rightPadding, bottomPadding, use4PixelBoundaries, scaleToFit))
      return leaf;
    return child[1]->Insert(width, height, rightPadding, bottomPadding, use4PixelBoundaries, scaleToFit);
  }
  if (taken) return nullptr;

  const float rw = rect.width, rh = rect.height;
  float right = rightPadding, bottom = bottomPadding;
  // At the atlas's edge no neighbour needs the padding.
  if (width > rw - right + 0.5f) {
    if (!(borderType & kTouchesRight) || width > rw) return nullptr;
    right = rw - width;
  }
  if (height > rh - bottom + 0.5f) {
    if (!(borderType & kTouchesBottom) || height > rh) return nullptr;
    bottom = rh - height;
  }

  const float dw = rw - width, dh = rh - height;
  // A leftover of up to twice the padding on both axes goes to the texture along with the leaf.
  // The tiny constant does the same for zero padding, where float arithmetic may leave a trace.
  if ((dw <= std::max(2 * right, 0.00001f) && dh <= std::max(2 * bottom, 0.00001f)) ||
      (use4PixelBoundaries && dw < 4 && dh < 4)) {
    taken = true;
    return this;
  }

  for (auto& node : child) {
    node = GameUtil::GetValidPoolObject<TexturePackerNode>();
    // The flags are or-ed in below, so a bit left from a node's last use would claim an edge that
    // it does not touch.
    if (node->borderType != kTouchesNone)
      LogSubsystem::LogError(" ERROR TextureNode Insert boderType is Invalid ");
  }
  // Rounding the cut up to 4 pixels could leave the first child as large as the node, which would split
  // again for ever: then it is cut where the texture ends.
  const auto cut = [&](float at, float side) {
    const float rounded = static_cast<float>((static_cast<int>(at) + 3) / 4 * 4);
    return use4PixelBoundaries && rounded < side ? rounded : at;
  };
  const float left = rect.x, top = rect.y, far_right = rect.x + rw, far_bottom = rect.y + rh;
  // The cut goes across the larger leftover. In an empty 256 by 256 atlas without rounding, a 100
  // by 50 texture with padding 2 leaves 156 and 206, so the first cut is at height 52. The second,
  // in that strip, is at width 102, and the 102 by 52 leaf is taken.
  if (dw > dh) {
    const float l = cut(right + width, rw);
    child[0]->rect = MinMaxRect(left, top, left + l, far_bottom);
    child[1]->rect = MinMaxRect(left + l, top, far_right, far_bottom);
    // Both halves still touch whatever the node touched above and below, but only the first can
    // keep its left edge and only the second its right.
    const uint32_t ends = borderType & (kTouchesTop | kTouchesBottom);
    child[0]->borderType |= ends | (borderType & kTouchesLeft);
    child[1]->borderType |= ends | (borderType & kTouchesRight);
  } else {
    const float l = cut(bottom + height, rh);
    child[0]->rect = MinMaxRect(left, top, far_right, top + l);
    child[1]->rect = MinMaxRect(left, top + l, far_right, far_bottom);
    const uint32_t sides = borderType & (kTouchesLeft | kTouchesRight);
    child[0]->borderType |= sides | (borderType & kTouchesTop);
    child[1]->borderType |= sides | (borderType & kTouchesBottom);
  }
  return child[0]->Insert(width, height, rightPadding, bottomPadding, use4PixelBoundaries, scaleToFit);
}

void TexturePackerNode::Reset() {
  for (auto& node : child) {
    if (!node) continue;
    // Emptied before it goes to the pool, so that its own children go back as well. Its rect keeps
    // the old value, and whoever takes the node next must set it.
    node->Reset();
    GameUtil::RecyclePoolObject(node);
    node = nullptr;
  }
  taken = false;
  borderType = kTouchesNone;
}

int TexturePacker::IndexSorter::Sort(int a, int b) const {
  const TextureSize &x = m_lrSize[static_cast<size_t>(a)], &y = m_lrSize[static_cast<size_t>(b)];
  const auto compare = [](uint64_t p, uint64_t q) { return p < q ? -1 : p > q ? 1 : 0; };
  switch (m_eSortMode) {
    case SortMode::kArea:
      return compare(uint64_t{x.Width} * x.Height, uint64_t{y.Width} * y.Height);
    case SortMode::kWidth:
      return x.Width != y.Width ? compare(x.Width, y.Width) : compare(x.Height, y.Height);
    case SortMode::kHeight:
      return x.Height != y.Height ? compare(x.Height, y.Height) : compare(x.Width, y.Width);
    default:
      LogSubsystem::LogError("IndexSorter: Unknown sort mode {0} ", static_cast<int>(m_eSortMode));
      return -1;
  }
}

bool TexturePacker::PackTextureAtlasSimple(int atlasMaximumWidth, int atlasMaximumHeight, int textureCount,
                                           const std::vector<const PackerInfo*>& textures,
                                           std::vector<Rect>& outRects, int padding) {
  atlasMaximumWidth = std::min(2560, atlasMaximumWidth);
  remap.clear();
  uniqueTextures.clear();
  uniqueRects.clear();
  const size_t count = std::min(textures.size(), static_cast<size_t>(std::max(textureCount, 0)));
  for (size_t i = 0; i < count; ++i) {
    const PackerInfo* info = textures[i];
    if (!info) {
      remap.push_back(-1);
      continue;
    }
    const auto same = std::ranges::find_if(uniqueTextures, [&](const PackerInfo& unique) {
      return info->GetHashCode() != 0 && unique.GetHashCode() == info->GetHashCode();
    });
    // For a new texture the distance is the list's size, which is the index push_back then gives
    // it, so this line must come first. Textures A, none, B, A give 0, -1, 1, 0.
    remap.push_back(static_cast<int>(same - uniqueTextures.begin()));
    if (same == uniqueTextures.end()) uniqueTextures.push_back(*info);
  }
  if (uniqueTextures.empty()) return true;
  // PackTextureAtlas overwrites rectangles and refuses a list that is too short.
  uniqueRects.resize(uniqueTextures.size());
  if (!PackTextureAtlas(atlasMaximumWidth, atlasMaximumHeight, static_cast<int>(uniqueTextures.size()),
                        uniqueTextures, uniqueRects, padding))
    return false;
  for (const int unique : remap)
    outRects.push_back(unique < 0 ? Rect{} : uniqueRects[static_cast<size_t>(unique)]);
  return true;
}

bool TexturePacker::PackTextureAtlas(int atlasMaximumWidth, int atlasMaximumHeight, int textureCount,
                                     const std::vector<PackerInfo>& textures, std::vector<Rect>& outRects,
                                     int padding) {
  const size_t count = static_cast<size_t>(std::max(textureCount, 0));
  if (textureCount <= 0 || textures.size() < count || outRects.size() < count) {
    LogSubsystem::LogError("PackTexture ERROR textures = null jor outRect = null or TextureCount <= 0");
    return false;
  }
  const unsigned max_width = static_cast<unsigned>(std::max(atlasMaximumWidth, 8));
  const unsigned max_height = static_cast<unsigned>(std::max(atlasMaximumHeight, 8));

  // Textures larger than the atlas are halved until they are not.
  static std::vector<TextureSize> sizes;
  sizes.assign(count, {});
  bool use4PixelBoundaries = true, oversize = false;
  for (size_t i = 0; i < count; ++i) {
    TextureSize& size = sizes[i];
    size.Width = static_cast<unsigned>(std::max(textures[i].Width(), 0));
    size.Height = static_cast<unsigned>(std::max(textures[i].Height(), 0));
    // The parameter side refers to a field of size, so the loop sees it fall. Both sides halve
    // together to keep the shape: 3000 by 1000 in a 1024 atlas goes to 1500 by 500, then 750 by
    // 250.
    const auto halve = [&](const unsigned& side, unsigned limit) {
      if (side < 5 || side <= limit) return;
      use4PixelBoundaries = false;
      for (bool small = false; !small;) {
        small = side < 10;
        size.Width /= 2, size.Height /= 2;
        if (side <= limit) break;
      }
    };
    halve(size.Width, max_width);
    halve(size.Height, max_height);
  }
  for (const TextureSize& size : sizes) oversize |= size.Width >= max_width || size.Height > max_height;

  const auto root = GameUtil::GetValidPoolObject<TexturePackerNode>();
  // Past this point each return must go through here, or the tree would not go back to the pool.
  // The leaves are raw pointers into that tree, so their rectangles are read first.
  const auto finish = [&](bool result) {
    root->Reset();
    GameUtil::RecyclePoolObject(root);
    return result;
  };
  static std::vector<int> order;
  static std::vector<TexturePackerNode*> leaves;
  for (int shrinks = 0;;) {
    for (int mode = 0; !oversize && mode < static_cast<int>(SortMode::kSortModeCount); ++mode) {
      // A failed order leaves textures in the tree. Reset also clears the border flags, so they
      // are set after it.
      root->Reset();
      root->rect = {0, 0, static_cast<float>(max_width), static_cast<float>(max_height)};
      root->borderType = kTouchesAll;
      order.resize(count);
      std::iota(order.begin(), order.end(), 0);
      const IndexSorter sorter(static_cast<SortMode>(mode), sizes);
      std::ranges::stable_sort(order, [&](int a, int b) { return sorter.Sort(a, b) < 0; });
      leaves.assign(count, nullptr);
      bool placed = true;
      for (const int index : order) {
        const TextureSize& size = sizes[static_cast<size_t>(index)];
        leaves[static_cast<size_t>(index)] = root->Insert(
            static_cast<float>(size.Width), static_cast<float>(size.Height), static_cast<float>(padding),
            static_cast<float>(padding), use4PixelBoundaries, false);
        if (!leaves[static_cast<size_t>(index)]) {
          placed = false;
          break;
        }
      }
      if (!placed) continue;
      const float w = static_cast<float>(max_width), h = static_cast<float>(max_height);
      for (size_t i = 0; i < count; ++i) {
        if (!leaves[i]) {
          LogSubsystem::LogError(" ERROR Node is NULL ");
          return finish(false);
        }
        const Rect& at = leaves[i]->rect;
        // The leaf may be larger than its texture, so it gives just the corner. In a 512 by 512
        // atlas, 64 by 32 pixels at (128, 256) give x 0.25, y 0.5, width 0.125 and height 0.0625.
        // After shrinking, this is the shrunk size.
        outRects[i] =
            TexturePackerNode::MinMaxRect(at.x / w, at.y / h, (at.x + static_cast<float>(sizes[i].Width)) / w,
                                          (at.y + static_cast<float>(sizes[i].Height)) / h);
      }
      return finish(true);
    }
    // Nothing fits as it is: everything but the smallest shrinks to three quarters.
    for (TextureSize& size : sizes) {
      // Both sides must be at least 5, so 100 by 40 goes to 75 by 30, then 56 by 22, and ends at
      // 12 by 4.
      if (size.Width >= 5 && size.Height >= 5)
        size.Width = size.Width * 3 / 4, size.Height = size.Height * 3 / 4;
    }
    use4PixelBoundaries = false;
    oversize = false;
    if (++shrinks >= 100) return finish(false);
  }
}

unsigned TexturePacker::NextPowerOfTwo(unsigned v) {
  // Taking one off first lets a power of two give itself: 8 becomes 7 and returns 8, while 5
  // becomes 4, fills up to 7 and also returns 8. Zero wraps round and gives 0.
  --v;
  v |= v >> 1, v |= v >> 2, v |= v >> 4, v |= v >> 8, v |= v >> 16;
  return v + 1;
}

}  // namespace qx
