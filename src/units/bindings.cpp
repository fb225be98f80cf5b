namespace qx {

void RegisterUnits() {}

}  // namespace qx
