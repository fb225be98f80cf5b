namespace qx {

void RegisterWorld() {}

}  // namespace qx
