namespace qx {

void RegisterResources() {}

}  // namespace qx
