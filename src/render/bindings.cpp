namespace qx {

void RegisterRender() {}

}  // namespace qx
