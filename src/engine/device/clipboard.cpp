/*
 * Reads and writes SDL's clipboard while its video subsystem is up, and a string of the process
 * otherwise; text does not pass between the two.
 */
#include "engine/device/clipboard.h"

#include <SDL.h>

namespace qx {
namespace {

std::string& OwnText() {
  static auto& text = *new std::string;
  return text;
}

bool HasSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string Clipboard::Text() {
  if (!HasSystemClipboard()) return OwnText();
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

void Clipboard::SetText(std::string_view text) {
  if (!HasSystemClipboard()) {
    OwnText() = text;
    return;
  }
  // SDL expects a terminating zero, which a string_view does not promise.
  SDL_SetClipboardText(std::string(text).c_str());
}

}  // namespace qx
