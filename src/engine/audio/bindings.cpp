namespace qx {

void RegisterAudio() {}

}  // namespace qx
