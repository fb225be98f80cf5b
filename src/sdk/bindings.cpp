namespace qx {

void RegisterSdk() {}

}  // namespace qx
