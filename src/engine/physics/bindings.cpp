namespace qx {

void RegisterPhysics() {}

}  // namespace qx
