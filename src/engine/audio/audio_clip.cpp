/*
 * Reads and writes WAV files. FromWav finds the format and the data as chunks within the RIFF
 * chunk and copies the samples out; ToWav nests the same chunks the other way round.
 */
#include "engine/audio/audio_clip.h"

#include <bit>

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(AudioClip, Asset) {}

namespace {

// Header fields and samples are copied byte for byte, and WAV stores them with the low byte first.
static_assert(std::endian::native == std::endian::little);

// Laid out as the 16 bytes that open a "fmt " chunk, with no padding, so the order and sizes of
// the fields must stay.
struct WavFormat {
  uint16_t encoding = 1, channels = 0;
  uint32_t rate = 0, bytes_a_second = 0;
  uint16_t frame_size = 0, bits = 16;
};

template <class T>
T Load(std::string_view bytes) {
  if (bytes.size() < sizeof(T)) throw Error("the WAV file is cut short");
  T value;
  std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
  return value;
}

template <class T>
std::string_view BytesOf(const T* first, size_t count = 1) {
  return {reinterpret_cast<const char*>(first), count * sizeof(T)};
}

// Adds no padding byte, so the content must be of even length, as all that ToWav passes is.
std::string Chunk(std::string_view tag, std::string_view content) {
  const auto size = static_cast<uint32_t>(content.size());
  return std::string(tag).append(BytesOf(&size)).append(content);
}

std::string_view FindChunk(std::string_view chunks, std::string_view tag) {
  while (chunks.size() >= 8) {
    const size_t size = Load<uint32_t>(chunks.substr(4));
    if (size > chunks.size() - 8) throw Error("the WAV file is cut short");
    if (chunks.starts_with(tag)) return chunks.substr(8, size);
    // A chunk of odd size is followed by a padding byte: one of 5 bytes takes 8 + 5 + 1 = 14. The
    // minimum allows for a last chunk without it.
    chunks.remove_prefix(std::min(8 + size + size % 2, chunks.size()));
  }
  throw Error("it is no WAV file: there is no \"{}\" chunk", tag);
}

}  // namespace

Ref<AudioClip> AudioClip::FromWav(ByteView file) {
  const std::string_view wave = FindChunk(AsText(file), "RIFF");
  if (!wave.starts_with("WAVE")) throw Error("it is no WAV file");
  const auto format = Load<WavFormat>(FindChunk(wave.substr(4), "fmt "));
  constexpr uint32_t kHighestRate = 384000;
  if (format.encoding != 1 || format.bits != 16 || format.channels < 1 || format.channels > 2 ||
      format.rate < 1 || format.rate > kHighestRate) {
    throw Error("only uncompressed 16-bit mono and stereo WAV files can be played");
  }

  const std::string_view data = FindChunk(wave.substr(4), "data");
  const Ref<AudioClip> clip = MakeAsset<AudioClip>();
  clip->channels = format.channels;
  clip->rate = static_cast<int>(format.rate);
  // Drops a frame that is cut off: 7 bytes of stereo hold one whole frame, so 2 samples are kept.
  clip->samples.resize(data.size() / (2 * format.channels) * format.channels);
  std::copy_n(data.data(), 2 * clip->samples.size(), reinterpret_cast<char*>(clip->samples.data()));
  return clip;
}

Bytes AudioClip::ToWav() const {
  const WavFormat format{.channels = static_cast<uint16_t>(channels),
                         .rate = static_cast<uint32_t>(rate),
                         .bytes_a_second = static_cast<uint32_t>(2 * channels * rate),
                         .frame_size = static_cast<uint16_t>(2 * channels)};
  return ToBytes(Chunk("RIFF", "WAVE" + Chunk("fmt ", BytesOf(&format)) +
                                   Chunk("data", BytesOf(samples.data(), samples.size()))));
}

}  // namespace qx
