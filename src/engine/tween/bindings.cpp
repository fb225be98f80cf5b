namespace qx {

void RegisterTween() {}

}  // namespace qx
