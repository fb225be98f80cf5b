namespace qx {

void RegisterCameraInput() {}

}  // namespace qx
