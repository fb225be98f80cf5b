/*
 * Wraps the components' panel callbacks in one ImGui frame per call of Run and draws the outcome
 * as an overlay. The library starts with its small built-in font; the first frame that yields any
 * vertices loads the real one and is itself not drawn. NeedGlyphs collects characters the font
 * lacks, and CloseFrame then rebuilds the font after a drawn frame. Font, glyph list and scratch
 * buffers are shared through `panels`.
 */
#include "engine/graphics/debug_panels.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/graphics.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kFontPixels = 17;
// Beyond the common Chinese ones. Each costs the next frame a new font, and a glyph that the file lacks is
// asked for only once.
constexpr size_t kMostExtraGlyphs = 4096;

// The second of each pair is also the place in KeysDown where OpenFrame reports the key, so its
// number must lie within that array.
constexpr std::pair<ImGuiKey, Key> kEditingKeys[] = {{ImGuiKey_Tab, Key::Tab},
                                                     {ImGuiKey_LeftArrow, Key::LeftArrow},
                                                     {ImGuiKey_RightArrow, Key::RightArrow},
                                                     {ImGuiKey_UpArrow, Key::UpArrow},
                                                     {ImGuiKey_DownArrow, Key::DownArrow},
                                                     {ImGuiKey_Delete, Key::Delete},
                                                     {ImGuiKey_Enter, Key::Return},
                                                     {ImGuiKey_Backspace, Key::Backspace},
                                                     {ImGuiKey_Escape, Key::Escape}};

struct Panels {
  Ref<Texture> font;  // Missing until a panel is first shown.
  std::shared_ptr<DrawList> list = std::make_shared<DrawList>();
  std::vector<DrawList::Vertex> vertices;
  std::vector<uint32_t> indices;
  bool wants_keys = false;
  // The order lets NeedGlyphs find duplicates by binary search. Glyphs are not taken out again, so
  // each rebuild includes all the earlier ones.
  std::vector<ImWchar> extra_glyphs;  // Sorted.
  bool font_lacks_glyphs = false;
  ImVector<ImWchar> glyph_ranges;  // The font reads them while it is made.
};
Panels& panels = *new Panels;

// The library counts y from the top; the same sum leads there and back.
float Flipped(float y) { return static_cast<float>(Screen::Height()) - y; }

// Sets up the library without the large font. Whether a context exists, not whether `panels.font`
// does, tells OpenFrame if this has run.
void CreateContext() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  for (const auto& [meaning, key] : kEditingKeys) io.KeyMap[meaning] = static_cast<int>(key);
  // NewFrame needs a finished atlas. With no font added, this builds the library's default one.
  io.Fonts->Build();
}

// Thousands of Chinese glyphs take a while to draw, so they wait until they are needed.
void LoadFont() {
  ImGuiIO& io = ImGui::GetIO();
  // Destroys the fonts that the library was using, so this may run only after Render, when the
  // frame no longer needs them.
  io.Fonts->Clear();
  // The build below takes in all glyphs gathered so far, so the request is met.
  panels.font_lacks_glyphs = false;
  if (const std::string font = Device::Setting("font", kFontFile); FileExists(font)) {
    ImFontGlyphRangesBuilder glyphs;
    glyphs.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    for (const ImWchar glyph : panels.extra_glyphs) glyphs.AddChar(glyph);
    // BuildRanges appends, so the old ranges have to go first. They are kept in `panels` because
    // the atlas holds only a pointer to them and reads them when the pixels are fetched, after
    // this block's locals are gone.
    panels.glyph_ranges.clear();
    glyphs.BuildRanges(&panels.glyph_ranges);
    ImFontConfig config;
    config.OversampleH = 1;
    io.Fonts->AddFontFromFileTTF(font.c_str(), kFontPixels, &config, panels.glyph_ranges.Data);
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // This call builds the atlas, so the font must have been added before it.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  Image image(width, height);
  std::memcpy(static_cast<void*>(image.pixels.data()), pixels, image.pixels.size() * sizeof(Color32));
  panels.font = MakeAsset<Texture>(std::move(image));
}

void OpenFrame() {
  if (!ImGui::GetCurrentContext()) CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // A frame in which no time passed would otherwise hand the library a step of zero, which it does
  // not accept.
  io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
  io.MousePos = {Input::MousePosition().x, Flipped(Input::MousePosition().y)};
  io.MouseWheel = Input::Scroll();
  for (int button = 0; button < 3; ++button) io.MouseDown[button] = Input::IsMouseHeld(button);
  for (const auto& [meaning, key] : kEditingKeys) io.KeysDown[static_cast<int>(key)] = Input::IsHeld(key);
  for (std::string_view typed = Input::TypedText(); !typed.empty();)
    io.AddInputCharacter(TakeCodePoint(typed));
  ImGui::NewFrame();
}

void AddTriangles(const ImDrawList& source, const ImDrawCmd& command) {
  panels.indices.assign(source.IdxBuffer.Data + command.IdxOffset,
                        source.IdxBuffer.Data + command.IdxOffset + command.ElemCount);
  // An empty command has no lowest or highest index to find.
  if (panels.indices.empty()) return;
  const auto [low, high] = std::ranges::minmax(panels.indices);
  // Counts from the first vertex this command uses: indices 100, 102 and 101 become 0, 2 and 1,
  // and vertices 100 to 102 are copied.
  for (uint32_t& index : panels.indices) index -= low;
  panels.vertices.clear();
  for (const ImDrawVert& v : std::span(source.VtxBuffer.Data + low, high - low + 1))
    panels.vertices.push_back(
        {{v.pos.x, Flipped(v.pos.y), 0}, {v.uv.x, v.uv.y}, std::bit_cast<Color32>(v.col)});
  // Corners counted from the top become a corner, width and height counted from the bottom. On a
  // screen 600 high, (0, 100, 200, 300) becomes a Rect at (0, 300), 200 by 200.
  const ImVec4& clip = command.ClipRect;
  panels.list->Add(
      {.texture = panels.font, .clip = Rect{clip.x, Flipped(clip.w), clip.z - clip.x, clip.w - clip.y}},
      panels.vertices, panels.indices);
}

void CloseFrame() {
  ImGui::ErrorCheckEndFrameRecover(nullptr);  // An error may have ended a panel half way.
  ImGui::Render();
  // Read before the early returns, so that it is renewed in frames that draw nothing too.
  panels.wants_keys = ImGui::GetIO().WantTextInput;
  const ImDrawData& data = *ImGui::GetDrawData();
  // Leaves the font unloaded as long as no panel shows anything. A request for more glyphs also
  // waits here until a frame has something to draw.
  if (data.TotalVtxCount == 0) return;
  // This frame's texture coordinates belong to the built-in font and would not fit the new
  // texture, so the frame is dropped and the next one is the first to be seen.
  if (!panels.font) return LoadFont();
  panels.list->Clear();
  for (const ImDrawList* source : std::span(data.CmdLists, data.CmdListsCount)) {
    for (const ImDrawCmd& command : source->CmdBuffer) AddTriangles(*source, command);
  }
  Graphics::DrawOverlay(panels.list, std::numeric_limits<int>::max());
  // Between frames, where nothing holds on to the old font.
  if (panels.font_lacks_glyphs) LoadFont();
}

}  // namespace

// By place, since a finger, unlike a mouse, does not hover before it presses.
bool DebugPanels::Cover(const Vector2& position) {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  // False until the first Run has made a context. Windows that take no mouse input let the press
  // through, and the library's own fallback window does not count.
  return context && std::ranges::any_of(context->Windows, [&](const ImGuiWindow* window) {
           return window->Active && !window->Hidden && !window->IsFallbackWindow &&
                  !(window->Flags & ImGuiWindowFlags_NoMouseInputs) &&
                  window->OuterRectClipped.Contains(ImVec2(position.x, Flipped(position.y)));
         });
}

bool DebugPanels::WantKeys() { return panels.wants_keys; }

// Notes which characters of a text the font lacks. They appear only after CloseFrame has rebuilt
// the font, so the text shows without them until then.
void DebugPanels::NeedGlyphs(std::string_view text) {
  const ImFont* font = ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
  // Before the real font is loaded, the built-in one would report all Chinese characters as
  // lacking, even those that the common ranges bring anyway.
  if (!font || !panels.font) return;
  for (std::string_view rest = text; !rest.empty();) {
    // In UTF-8 a byte below 0x80 is a whole ASCII character, which is passed over without decoding
    // or a lookup.
    if (static_cast<unsigned char>(rest.front()) < 0x80) {
      rest.remove_prefix(1);
      continue;
    }
    const char32_t code = TakeCodePoint(rest);
    // The cast to ImWchar may keep only 16 bits, which would turn 0x1F600 into 0xF600, a different
    // character.
    if (code > 0xFFFF || font->FindGlyphNoFallback(static_cast<ImWchar>(code))) continue;
    auto& extra = panels.extra_glyphs;
    // The first entry not below the code is either the code itself, already asked for, or the
    // place to insert it. With 0x4E01 and 0x9F98 held, 0x5000 goes between them.
    const auto place = std::ranges::lower_bound(extra, static_cast<ImWchar>(code));
    if (extra.size() >= kMostExtraGlyphs || (place != extra.end() && *place == code)) continue;
    extra.insert(place, static_cast<ImWchar>(code));
    panels.font_lacks_glyphs = true;
  }
}

// The callbacks must run between the other two, since the library accepts windows only after
// NewFrame and before Render.
void DebugPanels::Run() {
  OpenFrame();
  FrameLoop::RunDebugPanels();
  CloseFrame();
}

}  // namespace qx
