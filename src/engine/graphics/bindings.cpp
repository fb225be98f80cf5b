namespace qx {

void RegisterGraphics() {}

}  // namespace qx
