/*
 * Decodes the world's header, scene heights and tiles of height spans from bytes, and keeps the
 * nine tiles around an agent at hand. A container turns the agent's position into a scene and tile
 * through the one process-wide header, takes tiles by 64-bit key from a cache shared per span
 * type, and requests a file for a tile the cache lacks. The bytes come back through OnTileLoadOver
 * into the tile the key still names. Until the header is valid, positions are stored but load
 * nothing. A container holds one counted use per tile and must return it through ReleaseTile.
 */
#include "world/terrain/voxel_heightfield.h"

#include <cstring>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "resources/ordinal_resource_loader.h"

namespace qx {
namespace {

// Little-endian numbers from an offset, which it moves on. Reading past the end throws.
class Reader {
 public:
  // The offset is held by reference, so the caller's own variable moves with each read, even when
  // a later read throws.
  Reader(ByteView data, size_t& offset) : data_(data), offset_(offset) {}

  template <class T>
  T Read() {
    T value;
    // The first test keeps the unsigned subtraction in the second from wrapping round when the
    // offset is already past the end.
    if (offset_ > data_.size() || data_.size() - offset_ < sizeof value) throw Error("the data is cut short");
    std::memcpy(&value, data_.data() + offset_, sizeof value);
    offset_ += sizeof value;
    return value;
  }
  size_t Left() const { return offset_ < data_.size() ? data_.size() - offset_ : 0; }

 private:
  ByteView data_;
  size_t& offset_;
};

// The folder and file prefix for each kind of span, which UpdateAgentCoord puts into the tile's
// path.
template <class Span>
struct SpanFile;
template <>
struct SpanFile<ThinSpan> {
  static constexpr const char *kFolder = "Terrain", *kPrefix = "T";
};
template <>
struct SpanFile<VoxelSpan> {
  static constexpr const char *kFolder = "Normal", *kPrefix = "V";
};

void ReadThin(Reader& in, ThinSpan& span) {
  span.Hmax = in.Read<uint16_t>();
  span.LayerMask = in.Read<uint8_t>();
  span.ConnectMask = in.Read<uint8_t>();
}

// The unnamed pointer only picks the overload: InitWithBytes passes a null of its own span type,
// and nothing reads through it.
std::unique_ptr<ThinSpan> ReadSpan(Reader& in, const ThinSpan*) {
  auto span = std::make_unique<ThinSpan>();
  ReadThin(in, *span);
  return span;
}

// A chain is read link by link, so that however long a damaged one claims to be, the reading ends with the
// data.
std::unique_ptr<VoxelSpan> ReadSpan(Reader& in, const VoxelSpan*) {
  auto first = std::make_unique<VoxelSpan>();
  for (VoxelSpan* span = first.get();; span = (span->Next = std::make_unique<VoxelSpan>()).get()) {
    ReadThin(in, *span);
    span->Hmin = in.Read<uint16_t>();
    // Each link takes seven bytes: four of the thin part, two of Hmin and this flag, where 0 ends
    // the chain and another value announces one more link. So 70 bytes can give ten links at most.
    if (in.Read<uint8_t>() == 0) return first;
  }
}

}  // namespace

VoxelCollectionHeader& VoxelCollectionHeader::Instance() {
  // Allocated once and never destroyed, so it can still be used while other static objects are
  // being torn down.
  static VoxelCollectionHeader& header = *new VoxelCollectionHeader;
  return header;
}

void VoxelCollectionHeader::InitRuntime() {
  if (!loader_) loader_ = std::make_shared<OrdinalResourceLoader>();
  const auto read = [](auto init) {
    // The callback reaches the header through Instance() and captures just the member pointer. An
    // asset that is not there gives a null file and is passed over without a log entry.
    return [init](const std::string& path, const AnyRef& asset) {
      if (const Ref<TextAsset> file = asset.Share<TextAsset>()) {
        if (!Guarded([&] { (Instance().*init)(file->bytes, true); })) Log::Error("{} cannot be read", path);
      }
    };
  };
  // This request goes first because the reader of the heights takes ScenesInX and ScenesInZ from
  // what this file sets.
  loader_->LoadResource<TextAsset>("Voxel\\VoxHeader", read(&VoxelCollectionHeader::InitWithBytes));
  loader_->LoadResource<TextAsset>("Voxel\\VoxHeaderMinY",
                                   read(&VoxelCollectionHeader::InitScenesMinYWithBytes));
}

void VoxelCollectionHeader::InitWithBytes(ByteView buffer, bool bReadLength) {
  size_t offset = 0;
  Reader in(buffer, offset);
  // The length prefix is consumed but not used; the 38 bytes that follow must be read in exactly
  // this order.
  if (bReadLength) in.Read<int32_t>();
  for (int axis = 0; axis < 3; ++axis) CenterPos[axis] = in.Read<float>();
  SceneStartX = in.Read<int16_t>();
  SceneStartZ = in.Read<int16_t>();
  ScenesInX = in.Read<uint16_t>();
  ScenesInZ = in.Read<uint16_t>();
  SceneSize = in.Read<float>();
  TilesInX = in.Read<uint16_t>();
  TilesInZ = in.Read<uint16_t>();
  TileSize = in.Read<uint16_t>();
  CellSize = in.Read<float>();
  CellHeight = in.Read<float>();
}

void VoxelCollectionHeader::InitScenesMinYWithBytes(ByteView buffer, bool bReadLength) {
  size_t offset = 0;
  Reader in(buffer, offset);
  if (bReadLength) in.Read<int32_t>();
  const size_t count = size_t{ScenesInX} * ScenesInZ;
  // Dividing the bytes left, rather than multiplying the count, cannot overflow, and the test
  // comes before the allocation so that false counts claim no memory.
  if (count > in.Left() / sizeof(float))
    throw Error("{} scene heights cannot be had from {} bytes", count, in.Left());
  // The heights are gathered apart and moved in at the end, so a failure leaves the old table
  // untouched.
  std::vector<float> heights(count);
  for (float& height : heights) height = in.Read<float>();
  ScenesMinY = std::move(heights);
}

void VoxelCollectionHeader::Reset() {
  // Both are moved aside because the assignment below returns every field to its default. With the
  // tile counts at 0, IsValid() is false afterwards, although the heights are still there.
  std::vector<float> heights = std::move(ScenesMinY);
  std::shared_ptr<OrdinalResourceLoader> loader = std::move(loader_);
  *this = {};
  ScenesMinY = std::move(heights);
  loader_ = std::move(loader);
}

float VoxelCollectionHeader::GetSceneMinY(int sX, int sZ) const {
  // Scene numbers are absolute and may be negative, while the table starts at 0. With SceneStartX
  // -2, SceneStartZ 0 and ScenesInX 4, scene (-1, 2) becomes x 1, z 2 and index 2 * 4 + 1 = 9.
  const int x = sX - SceneStartX, z = sZ - SceneStartZ;
  if (!IsValid() || x < 0 || z < 0 || x >= ScenesInX || z >= ScenesInZ) return kNoHeight;
  const size_t index = size_t(z) * ScenesInX + size_t(x);
  // The table may be shorter than the present counts say, since heights outlive a Reset and are
  // read separately from the counts.
  return index < ScenesMinY.size() ? ScenesMinY[index] : kNoHeight;
}

Vector3 VoxelCollectionHeader::GetSceneMin(int sX, int sZ) const {
  return {SceneSize * static_cast<float>(sX), GetSceneMinY(sX, sZ), SceneSize * static_cast<float>(sZ)};
}

Vector3 VoxelCollectionHeader::GetSceneIndex(const Vector3& vPos) const {
  // Scene x is returned in x and scene z in y. Flooring, unlike truncation, keeps positions before
  // the first scene apart from it: with SceneSize 100 and a beginning at -200 for SceneStartX -2,
  // -150 gives scene -2 and -250 gives -3.
  return {std::floor((vPos.x - SceneBeginX()) / SceneSize) + static_cast<float>(SceneStartX),
          std::floor((vPos.z - SceneBeginZ()) / SceneSize) + static_cast<float>(SceneStartZ), 0};
}

const VoxelSpan* VoxelUtil::GetSpanTop(const VoxelSpan* rSpan) {
  while (rSpan && rSpan->Next) rSpan = rSpan->Next.get();
  // Null goes in and comes out for a cell without spans.
  return rSpan;
}

void VoxelUtil::ResetVoxelSpan(VoxelSpan& rSpan) {
  rSpan.Hmin = rSpan.Hmax = rSpan.LayerMask = 0;
  rSpan.ConnectMask = ThinSpan::kAllConnected;
  // Dropping the first link frees the whole chain, which the destructor of VoxelSpan unrolls in a
  // loop.
  rSpan.Next = nullptr;
}

// ConnectMask becomes 0 here, unlike in a newly made span, which starts with kAllConnected.
void VoxelUtil::ResetThinSpan(ThinSpan& rSpan) { rSpan = {0, 0, 0}; }

uint64_t VoxelTileKey::Make(int sceneX, int sceneZ, int tileX, int tileZ) {
  // Casting to unsigned types first keeps the sign bits of a negative number out of the
  // neighbouring fields. Make(-1, 2, 3, 4) gives 0x00FF000200030004, and From turns the 0xFF back
  // into -1.
  return uint64_t{static_cast<uint8_t>(sceneX)} << 48 | uint64_t{static_cast<uint8_t>(sceneZ)} << 32 |
         uint64_t{static_cast<uint16_t>(tileX)} << 16 | uint64_t{static_cast<uint16_t>(tileZ)};
}

VoxelTileKey VoxelTileKey::From(uint64_t key) {
  return {static_cast<int8_t>(key >> 48 & 0xFF), static_cast<int8_t>(key >> 32 & 0xFF),
          static_cast<uint16_t>(key >> 16 & 0xFFFF), static_cast<uint16_t>(key & 0xFFFF)};
}

template <class Span>
void VoxelTile<Span>::InitWithBytes(ByteView rBuffer, size_t& iOffset) {
  // A filled tile must go through Reset() before it can be read again; otherwise the offset does
  // not move either.
  if (!reset_) {
    Log::Error(
        "error VoxelTile InitWithBytes this tile can not be Set!!! here are some data will be Recycle");
    return;
  }
  try {
    Reader in(rBuffer, iOffset);
    in.Read<int32_t>();
    SceneX = in.Read<int8_t>();
    SceneZ = in.Read<int8_t>();
    TileX = in.Read<uint16_t>();
    TileZ = in.Read<uint16_t>();
    // The size is checked before any cell is allocated. For example, a size of 3 with 8 bytes left
    // is refused, because nine cells need nine flags.
    const uint16_t size = in.Read<uint16_t>();
    // Each cell has a flag at least.
    if (size == 0 || size > kMaxTileSize || size_t{size} * size > in.Left())
      throw Error("a tile cannot have {} cells a side with {} bytes", size, in.Left());
    TileSize = size;
    // Clearing first makes the resize create nothing but null cells, whatever the tile held
    // before.
    Spans.clear();
    Spans.resize(size_t{size} * size);
    for (std::unique_ptr<Span>& cell : Spans) {
      // 1 is followed by a span and 0 by the next cell's flag. Any other value is logged, the cell
      // stays empty, and reading goes on at the next byte.
      const auto flag = in.Read<uint8_t>();
      if (flag == 1) {
        cell = ReadSpan(in, static_cast<const Span*>(nullptr));
      } else if (flag != 0) {
        Log::Error("Error Init Tile WIth Bytes Invalid Span Mask t_cMask =  {}", flag);
      }
    }
    // Set only once every cell has been read. After a failure the tile therefore still counts as
    // unset: GetSpan gives null and another InitWithBytes is accepted.
    reset_ = false;
  } catch (const Error& error) {
    Log::Error("the voxel tile {} is left empty: {}", ToString(), error.what());
    Spans.clear();
  }
}

template <class Span>
const Span* VoxelTile<Span>::GetSpan(int iX, int iZ) const {
  if (reset_ || iX < 0 || iX >= TileSize || iZ < 0 || iZ >= TileSize) return nullptr;
  const size_t index = size_t(iX) + size_t(iZ) * TileSize;
  return index < Spans.size() ? Spans[index].get() : nullptr;
}

template <class Span>
void VoxelTile<Span>::FillWithMask(uint64_t ulMask) {
  // Sets the coordinates alone. The tile stays without data, but GetMask and ToString can name it.
  const VoxelTileKey key = VoxelTileKey::From(ulMask);
  SceneX = key.SceneX;
  SceneZ = key.SceneZ;
  TileX = key.TileX;
  TileZ = key.TileZ;
}

template <class Span>
void VoxelTile<Span>::Reset() {
  reset_ = true;
  // The vector keeps its length and the tile its coordinates and size; GetSpan relies on reset_ to
  // give null.
  for (std::unique_ptr<Span>& span : Spans) span = nullptr;
}

template <class Span>
std::string VoxelTile<Span>::ToString() const {
  return fmt::format("S {}_{} T {}_{} TS {}", SceneX, SceneZ, TileX, TileZ, TileSize);
}

template <class Span>
TileRefrenceManager<Span>& TileRefrenceManager<Span>::Instance() {
  static TileRefrenceManager& cache = *new TileRefrenceManager;
  return cache;
}

template <class Span>
void TileRefrenceManager<Span>::AddRef(uint64_t ulKey, std::shared_ptr<Tile> rTile) {
  if (!rTile) return;
  // Room is made before the new entry goes in: run between the next two lines, the release could
  // drop the new tile through an old waiting key. The pool count is no hard limit, since from 49
  // tiles on, only waiting ones are let go.
  if (tiles_.size() + 1 >= m_iPoolCount) CheckRealRelease();
  // An entry already under this key is replaced, and its count starts again at 1.
  tiles_[ulKey] = {std::move(rTile), 1};
  std::erase(m_lrPreReleaseTiles, ulKey);
}

template <class Span>
std::shared_ptr<VoxelTile<Span>> TileRefrenceManager<Span>::UseTile(uint64_t ulKey) {
  const auto found = tiles_.find(ulKey);
  if (found == tiles_.end()) return nullptr;
  ++found->second.m_iReference;
  // A tile in use again must leave the queue, or CheckRealRelease would empty it under its new
  // user.
  std::erase(m_lrPreReleaseTiles, ulKey);
  return found->second.tile;
}

template <class Span>
void TileRefrenceManager<Span>::ReleaseTile(uint64_t ulKey) {
  const auto found = tiles_.find(ulKey);
  if (found == tiles_.end()) return;
  if (--found->second.m_iReference < 0) Log::Error("Error TileRefrence is not valid");
  if (found->second.m_iReference > 0) return;
  // A key waits at most once, so a single tile does not use up several of the places in a release
  // round.
  if (std::ranges::find(m_lrPreReleaseTiles, ulKey) == m_lrPreReleaseTiles.end())
    m_lrPreReleaseTiles.push_back(ulKey);
  // This takes keys from the front at once, so with fewer than five ahead of it the tile goes
  // within this very call. The iterator must not be used after it.
  CheckRealRelease();
}

template <class Span>
void TileRefrenceManager<Span>::CheckRealRelease() {
  for (size_t i = 0; i < m_iMaxRealReleaseCountOneTime && !m_lrPreReleaseTiles.empty(); ++i) {
    const uint64_t key = m_lrPreReleaseTiles.front();
    m_lrPreReleaseTiles.pop_front();
    if (const auto found = tiles_.find(key); found != tiles_.end()) {
      // The spans go even if somebody still holds a pointer to the tile, so whoever keeps one must
      // also hold a counted use.
      found->second.tile->Reset();
      tiles_.erase(found);
    }
  }
}

template <class Span>
VoxelContainerBase<Span>::VoxelContainerBase() : loader_(std::make_shared<OrdinalResourceLoader>()) {}

template <class Span>
VoxelContainerBase<Span>::~VoxelContainerBase() {
  // The cache outlives the container, so uses not returned here would keep their tiles in it.
  Reset();
}

template <class Span>
void VoxelContainerBase<Span>::InitRuntime(const Vector3& vAgentServerPos) {
  Reset();
  // Just stores the position. Tiles are first requested when SetAgentServerPos brings a different
  // one.
  agent_ = vAgentServerPos;
  initialised_ = true;
}

template <class Span>
void VoxelContainerBase<Span>::SetAgentServerPos(const Vector3& vPos) {
  if (!initialised_ || vPos == agent_) return;
  agent_ = vPos;
  UpdateAgentCoord();
}

template <class Span>
float VoxelContainerBase<Span>::SceneBeginX() const {
  return VoxelCollectionHeader::Instance().GetSceneMin(scene_x_, scene_z_).x;
}

template <class Span>
float VoxelContainerBase<Span>::SceneBeginZ() const {
  return VoxelCollectionHeader::Instance().GetSceneMin(scene_x_, scene_z_).z;
}

template <class Span>
Vector2Int VoxelContainerBase<Span>::GetTileIndex(int iX, int iZ) const {
  const VoxelCollectionHeader& header = VoxelCollectionHeader::Instance();
  // Cells off the scene, and a header without a tile size, all map to tile (0, 0). With TileSize
  // 32, cell (70, 10) lies in tile (2, 0), provided the scene has at least three tiles in x.
  if (header.TileSize == 0 || iX < 0 || iZ < 0) return {0, 0};
  const Vector2Int tile(iX / header.TileSize, iZ / header.TileSize);
  return tile.x < header.TilesInX && tile.y < header.TilesInZ ? tile : Vector2Int(0, 0);
}

template <class Span>
void VoxelContainerBase<Span>::UpdateAgentCoord() {
  const VoxelCollectionHeader& header = VoxelCollectionHeader::Instance();
  // Written as !(x > 0), the tests also turn away a NaN, and they guard the divisions below.
  if (!header.IsValid() || !(header.SceneSize > 0) || !(header.CellSize > 0) || !IsFinite(agent_)) return;
  // The scene must be set first, because SceneBeginX and SceneBeginZ depend on it. With SceneSize
  // 512, CellSize 0.5 and TileSize 64, x 1100 gives scene 2, which begins at 1024; the remaining
  // 76 make cell 152 and tile 2.
  scene_x_ = TruncateToInt<int16_t>(agent_.x / header.SceneSize);
  scene_z_ = TruncateToInt<int16_t>(agent_.z / header.SceneSize);
  const Vector2Int at = GetTileIndex(TruncateToInt((agent_.x - SceneBeginX()) / header.CellSize),
                                     TruncateToInt((agent_.z - SceneBeginZ()) / header.CellSize));

  TileRefrenceManager<Span>& cache = TileRefrenceManager<Span>::Instance();
  // Copied before the loop overwrites keys_, to find afterwards which tiles the agent has left.
  const std::array previous = keys_;
  for (int row = -1, slot = 0; row <= 1; ++row) {
    for (int column = -1; column <= 1; ++column, ++slot) {
      int x = at.x + column, z = at.y + row, scene_x = scene_x_, scene_z = scene_z_;
      // Below the first tile lies the last of the scene before.
      if (x < 0) std::tie(x, scene_x) = std::pair(header.TilesInX - 1, scene_x - 1);
      if (z < 0) std::tie(z, scene_z) = std::pair(header.TilesInZ - 1, scene_z - 1);
      const uint64_t key = VoxelTileKey::Make(scene_x, scene_z, x, z);
      // Only a tile this container does not hold yet is taken from the cache, so staying near it
      // adds no further uses.
      std::shared_ptr<Tile>& tile = tiles_[key];
      if (!tile) tile = cache.UseTile(key);
      if (!tile) {
        tile = std::make_shared<Tile>();
        // The tile is in tiles_ and in the cache before the load starts, so the callback finds it
        // however soon it comes.
        cache.AddRef(key, tile);
        const std::string path = fmt::format("Voxel\\{}\\{}_S_{}_{}_T_{}_{}", SpanFile<Span>::kFolder,
                                             SpanFile<Span>::kPrefix, scene_x, scene_z, x, z);
        loader_->template LoadResource<TextAsset>(
            path, [self = Handle(this), key](const std::string&, const AnyRef& asset) {
              if (self) self->OnTileLoadOver(key, asset.Share<TextAsset>());
            });
      }
      window_[slot] = tile;
      keys_[slot] = key;
    }
  }
  for (const std::optional<uint64_t>& key : previous) {
    // Erasing from tiles_ decides whether a use is returned, so it happens just once per tile.
    // Moving from tile 5 to 6 in x changes the columns from 4, 5, 6 to 5, 6, 7: three tiles are
    // released and three acquired.
    if (!key || std::ranges::find(keys_, key) != keys_.end() || !tiles_.erase(*key)) continue;
    cache.ReleaseTile(*key);
  }
}

template <class Span>
void VoxelContainerBase<Span>::OnTileLoadOver(uint64_t key, const Ref<TextAsset>& asset) {
  const auto found = tiles_.find(key);
  // The agent may have moved on during the load; the result is then dropped.
  if (found == tiles_.end()) return;
  size_t offset = 0;
  asset ? found->second->InitWithBytes(asset->bytes, offset) : found->second->FillWithMask(key);
}

template <class Span>
void VoxelContainerBase<Span>::Reset() {
  TileRefrenceManager<Span>& cache = TileRefrenceManager<Span>::Instance();
  for (const auto& [key, tile] : std::exchange(tiles_, {})) cache.ReleaseTile(key);
  window_ = {};
  keys_ = {};
  initialised_ = false;
}

// The templates' bodies are in this source file, so other code can link to these two span types
// alone. A third type needs its own lines here, a SpanFile and a ReadSpan overload.
template class VoxelTile<ThinSpan>;
template class VoxelTile<VoxelSpan>;
template class TileRefrenceManager<ThinSpan>;
template class TileRefrenceManager<VoxelSpan>;
template class VoxelContainerBase<ThinSpan>;
template class VoxelContainerBase<VoxelSpan>;

}  // namespace qx
