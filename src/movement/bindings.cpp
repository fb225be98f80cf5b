namespace qx {

void RegisterMovement() {}

}  // namespace qx
