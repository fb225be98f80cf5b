namespace qx {

void RegisterNet() {}

}  // namespace qx
