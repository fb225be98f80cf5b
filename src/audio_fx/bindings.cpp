namespace qx {

void RegisterAudioFx() {}

}  // namespace qx
